// soak: a seeded, impatient player over every screen of the game, for crashes and growth.
//
//   soak [--frames N] [--seed S] [--every N] [--content DIR] [--max-growth-mb M]
//
// It loads the real content and plays it at the fixed step on the software renderer: taps on
// whatever can be pressed and anywhere else, drags, the back key, tilts, and now and then a jump
// to another scene (both front ends' menus and both ranges are reached from there by its taps).
// Every N frames it prints the live objects, the resident memory and the error lines so far. It
// exits 1 when memory or objects grow beyond their bound after the warm-up, 3 when an exception
// escapes a frame; a crash ends it by its signal.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace gunsim;

namespace {

struct Settings {
  long frames = 5000;
  unsigned seed = 1;
  long every = 1000;
  std::string content = GUNSIM_CONTENT_DIR;
  double maxGrowthMb = 64;
};

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    char* end = nullptr;
    const double n = std::strtod(value.c_str(), &end);
    const bool number = end && *end == 0 && n >= 0;
    if (flag == "--content") {
      s.content = value;
    } else if (flag == "--frames" && number && n >= 1) {
      s.frames = static_cast<long>(n);
    } else if (flag == "--seed" && number) {
      s.seed = static_cast<unsigned>(n);
    } else if (flag == "--every" && number && n >= 1) {
      s.every = static_cast<long>(n);
    } else if (flag == "--max-growth-mb" && number) {
      s.maxGrowthMb = n;
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

double residentMb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

size_t liveObjects(const World& world) {
  size_t n = 0;
  world.forEachObject([&n](Object&) { return ++n, true; });
  return n;
}

// The player: a gesture every few frames, most of them on something that can be pressed.
class ImpatientPlayer {
 public:
  ImpatientPlayer(World& world, unsigned seed) : world_(world), random_(seed) {}

  void act() {
    Input& in = world_.input();
    const Vec2 screen = world_.screenSize();
    if (dragFrames_ > 0) {
      at_ = at_ + Vec2{uniform(-40, 40), uniform(-30, 30)};
      in.movePointer(at_);
      in.touchMove(0, at_);
      if (--dragFrames_ == 0) release();
      return;
    }
    if (held_) return release();
    const int roll = static_cast<int>(uniform(0, 100));
    if (roll < 35) {
      press(somethingPressable().value_or(anywhere(screen)), 0);
    } else if (roll < 45) {
      press(anywhere(screen), 0);
    } else if (roll < 55) {
      press(somethingPressable().value_or(anywhere(screen)), static_cast<int>(uniform(2, 40)));
    } else if (roll < 58) {
      in.pressBack();
    } else if (roll < 63) {
      in.setAcceleration({uniform(-1, 1), uniform(-1, 1), uniform(-1, 0)});
    }
  }

  // A scene of the content, by chance.
  const SceneSpec* anyScene(const std::vector<const SceneSpec*>& scenes) {
    return scenes[static_cast<size_t>(uniform(0, static_cast<float>(scenes.size()))) %
                  scenes.size()];
  }

  float uniform(float from, float to) {
    return std::uniform_real_distribution<float>(from, to)(random_);
  }

 private:
  void press(Vec2 where, int dragFrames) {
    at_ = where;
    world_.input().setPointer(at_, true);
    world_.input().touchDown(0, at_);
    held_ = true;
    dragFrames_ = dragFrames;
  }

  void release() {
    world_.input().setPointerDown(false);
    world_.input().touchUp(0);
    held_ = false;
  }

  Vec2 anywhere(Vec2 screen) { return {uniform(0, screen.x), uniform(0, screen.y)}; }

  // The screen point of a random active collider that a camera draws.
  std::optional<Vec2> somethingPressable() {
    std::vector<BoxCollider*> live;
    for (Component* c : world_.list<BoxCollider>())
      if (!c->object().destroyed() && c->object().activeInHierarchy())
        live.push_back(static_cast<BoxCollider*>(c));
    if (live.empty()) return std::nullopt;
    BoxCollider* box =
        live[static_cast<size_t>(uniform(0, static_cast<float>(live.size()))) % live.size()];
    Object& o = box->object();
    Camera* cam = world_.cameraFor(o);
    if (!cam) return std::nullopt;
    Vec3 s = cam->worldToScreenPoint(o.transform().transformPoint(box->center));
    return Vec2{s.x, s.y};
  }

  World& world_;
  std::mt19937 random_;
  Vec2 at_{};
  bool held_ = false;
  int dragFrames_ = 0;
};

struct Report {
  long frame;
  size_t objects;
  double mb;
};

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (!parse(argc, argv, s)) {
    std::fprintf(stderr,
                 "usage: soak [--frames N] [--seed S] [--every N] [--content DIR] "
                 "[--max-growth-mb M]\n");
    return 2;
  }
  std::map<std::string, long> errors;
  long errorLines = 0;
  Log::addSink([&](const LogLine& l) {
    if (l.level != LogLevel::Error) return;
    ++errorLines;
    ++errors[l.text.substr(0, 160)];
  });
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(SDL_INIT_EVENTS);
  std::shared_ptr<Assets> assets;
  try {
    assets = loadContent(s.content);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  std::string error;
  auto renderer = SdlRenderer::headless(640, 360, {}, &error);
  if (!renderer) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 2;
  }
  const std::vector<const SceneSpec*> scenes = assets->scenes();
  if (scenes.empty()) {
    std::fprintf(stderr, "soak: the content has no scenes\n");
    return 2;
  }

  int status = 0;
  {
    FixedStepClock clock(1.0f / 60.0f);
    World world;
    world.setTemplates(assets);
    world.setClock(clock);
    // Every frame is drawn, so textures made and dropped by the screens are part of the run.
    renderer->setDrawEveryFrame(true);
    world.services().renderer = renderer.get();
    world.setScreenSize(renderer->outputSize());
    ImpatientPlayer player(world, s.seed);
    std::map<std::string, long> sceneFrames;
    // The warm-up is the first fifth: every screen's pictures and sounds are loaded by then.
    const long warmUp = std::max(s.every, s.frames / 5);
    std::optional<Report> base;
    size_t mostObjects = 0;
    long nextScene = 0;
    world.loadScene(0);
    for (long f = 1; f <= s.frames && status == 0; ++f) {
      if (f >= nextScene) {
        world.loadScene(player.anyScene(scenes)->name);
        nextScene = f + static_cast<long>(player.uniform(300, 1500));
      }
      // The splash waits for the host's first advertisement, which no one shows here.
      if (f % 240 == 0)
        if (Object* splash = world.findObject("Splash"))
          splash->sendMessage("nastaviContinueIzAS", "go");
      if (f % 3 == 0) player.act();
      try {
        world.step();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: frame %ld: %s escaped the frame\n", f, e.what());
        status = 3;
      }
      ++sceneFrames[world.sceneName()];
      if (f % s.every != 0 && f != s.frames) continue;
      const Report r{f, liveObjects(world), residentMb()};
      std::printf("frame %ld scene %s objects %zu resident %.1f MB errors %ld\n", r.frame,
                  world.sceneName().c_str(), r.objects, r.mb, errorLines);
      std::fflush(stdout);
      if (f <= warmUp) {
        mostObjects = std::max(mostObjects, r.objects);
        continue;
      }
      if (!base) base = r;
      if (r.mb > base->mb + s.maxGrowthMb) {
        std::fprintf(stderr, "soak: resident memory grew from %.1f MB (frame %ld) to %.1f MB\n",
                     base->mb, base->frame, r.mb);
        status = 1;
      }
      if (r.objects > 2 * mostObjects + 500) {
        std::fprintf(stderr, "soak: %zu live objects, twice the warm-up's most (%zu)\n", r.objects,
                     mostObjects);
        status = 1;
      }
    }
    std::printf("frames by scene:");
    for (auto& [name, n] : sceneFrames) std::printf(" %s %ld", name.c_str(), n);
    std::printf("\nerror lines: %ld\n", errorLines);
    for (auto& [text, n] : errors) std::printf("  %6ld x %s\n", n, text.c_str());
    std::printf("peak resident memory: %.1f MB\n", [] {
      std::ifstream in("/proc/self/status");
      for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
      return 0.0;
    }());
  }
  SDL_Quit();
  return status;
}
