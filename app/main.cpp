// gunsim: the window program, the headless runner and the scripted tracer.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>

#include "app/DemoScene.h"
#include "app/Options.h"
#include "app/ScreenEffects.h"
#include "app/script/Script.h"
#include "app/script/Trace.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/components/Button.h"
#include "engine/content/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/host/RecordingHost.h"
#include "engine/platform/NullPlatform.h"
#include "engine/render/NullRender.h"
#include "engine/render/openal/OpenAlOutput.h"
#include "engine/render/sdl/SdlRenderer.h"

#ifdef GUNSIM_HAVE_DESKTOP
#include "app/host/DesktopHost.h"
#include "app/host/LocalGameServices.h"
#endif
#ifdef GUNSIM_HAVE_CONTENT
#include "engine/content/yaml/ContentLoader.h"
#endif
#ifdef GUNSIM_HAVE_PLATFORM
#include "engine/platform/curl/CurlDownloads.h"
#include "engine/platform/files/DiskFiles.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sqlite/SqliteSettingsStore.h"
#endif

namespace fs = std::filesystem;
using namespace gunsim;

namespace {

constexpr int kUsage = 2;

// The content folder: the installed one beside the program, else the source tree's.
std::string defaultContentDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  fs::path installed = exe.parent_path().parent_path() / "share" / "gunsim" / "content";
  if (fs::is_directory(installed, ec)) return installed.string();
  return GUNSIM_CONTENT_DIR;
}

// Art is rasterized once, when content loads, for the tallest picture the game may draw: the
// headless picture, or the desktop (the window may go fullscreen). Art is drawn at 100 pixels
// per world unit and the cameras show 10 units of height, so it is sharp up to 1000 pixels and
// is rasterized larger only beyond that.
float artDensity(const Options& opt) {
  int height = opt.height;
  if (!opt.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) height = std::max(height, mode.h);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return std::max(1.0f, static_cast<float>(height) / 1000.0f);
}

std::string lowerKeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Presses or releases the buttons whose shortcut is that key.
void shortcut(World& world, const std::string& key, bool down) {
  std::vector<Button*> buttons;
  world.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy() || o.destroyed()) return true;
    for (Button* b : o.getAll<Button>())
      if (b->enabled() && b->key == key) buttons.push_back(b);
    return true;
  });
  for (Button* b : buttons) World::guarded([&] { down ? b->pressButton() : b->releaseButton(); });
}

// The phone's tilt from the arrow keys or a right-button drag: how far from level, in g.
struct TiltEmulator {
  Vec2 keys, drag;
  bool dragging = false;
  void advance(float dt) {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    Vec2 want{static_cast<float>(k[SDL_SCANCODE_RIGHT] - k[SDL_SCANCODE_LEFT]),
              static_cast<float>(k[SDL_SCANCODE_UP] - k[SDL_SCANCODE_DOWN])};
    want = want * 0.6f;
    // Eases toward the held direction and back to level, like a hand turning a phone.
    float ease = std::min(1.0f, dt * 6);
    keys = keys + (want - keys) * ease;
  }
  Vec3 acceleration() const {
    Vec2 t = dragging ? drag : keys;
    t.x = std::clamp(t.x, -1.0f, 1.0f);
    t.y = std::clamp(t.y, -1.0f, 1.0f);
    float z2 = std::max(0.0f, 1 - t.x * t.x - t.y * t.y);
    return {t.x, t.y, -std::sqrt(z2)};
  }
};

class App {
 public:
  explicit App(Options o) : opt_(std::move(o)) {}
  int run(const char* argv0);

 private:
  bool openDisplay();
  void setUpServices();
  void showHostCalls();
  void startScene();
  void pumpEvents();
  void pointerFromMouse(int x, int y, bool* down);
  Vec2 toPixels(float x, float y) const;
  bool runScript();

  Options opt_;
  std::shared_ptr<Assets> assets_;
  bool contentHasScene_ = false;
  std::unique_ptr<World> world_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<AudioOutput> audio_;
  RecordingHost recordingHost_;
  BasicApplication application_;
  ScreenEffects effects_;
  QuietEffects quiet_;
  TiltEmulator tilt_;
  FixedStepClock fixedClock_{1.0f / 60.0f};
  std::unique_ptr<RealTimeClock> realClock_;
  std::ofstream traceFile_;
  std::unique_ptr<Tracer> tracer_;
  bool quit_ = false;
  std::map<SDL_FingerID, int> fingers_;
#ifdef GUNSIM_HAVE_DESKTOP
  std::unique_ptr<DesktopHost> desktopHost_;
  std::unique_ptr<LocalGameServices> localServices_;
#endif
  // Called before every frame: the desktop host's callbacks arrive then.
  void beforeFrame() {
#ifdef GUNSIM_HAVE_DESKTOP
    if (desktopHost_) desktopHost_->poll();
#endif
  }  // SDL finger → our touch id (1 and up; 0 is the mouse)
#ifdef GUNSIM_HAVE_PLATFORM
  std::unique_ptr<SdlImageCodec> codec_;
  std::unique_ptr<DiskFiles> files_;
  std::unique_ptr<SqliteSettingsStore> store_;
  std::unique_ptr<CurlDownloads> downloads_;
  std::unique_ptr<SdlUrlOpener> urls_;
#endif
};

int App::run(const char* argv0) {
  Log::addSink([this](const LogLine& l) {
    if (l.level != LogLevel::Info || opt_.dev)
      std::cerr << "[" << logLevelName(l.level) << "] " << l.text << "\n";
    effects_.addDevLine(std::string(logLevelName(l.level)) + ": " + l.text);
  });
  // Content is checked before any window opens: a broken file stops the program here.
  std::string contentDir = opt_.contentDir.empty() ? defaultContentDir(argv0) : opt_.contentDir;
  if (!opt_.contentDir.empty() && !fs::is_directory(opt_.contentDir)) {
    std::cerr << "gunsim: --content " << opt_.contentDir << " is not a folder\n";
    return kUsage;
  }
#ifdef GUNSIM_HAVE_CONTENT
  try {
    ContentOptions co;
    co.cacheDir = (fs::path(opt_.dataDir) / "cache").string();
    co.pixelDensity = artDensity(opt_);
    assets_ = loadContent(contentDir, co);
  } catch (const ContentError& e) {
    std::cerr << e.what() << "\n";
    return kUsage;
  }
#endif
  if (!assets_) assets_ = std::make_shared<Assets>();
  contentHasScene_ = assets_->findScene(0) != nullptr;

  std::vector<ScriptCommand> script;
  if (!opt_.script.empty()) {
    std::ifstream in(opt_.script);
    if (!in) {
      std::cerr << "gunsim: cannot read script " << opt_.script << "\n";
      return kUsage;
    }
    try {
      script = parseScript(in, opt_.script);
    } catch (const ScriptError& e) {
      std::cerr << e.what() << "\n";
      return kUsage;
    }
  }

  if (!openDisplay()) return kUsage;

  Random::seed(opt_.seed ? *opt_.seed : std::random_device{}());
  world_ = std::make_unique<World>();
  world_->setTemplates(assets_);
  setUpServices();
  if (!opt_.trace.empty()) {
    std::ostream* out = &std::cout;
    if (opt_.trace != "-") {
      traceFile_.open(opt_.trace);
      if (!traceFile_) {
        std::cerr << "gunsim: cannot write trace " << opt_.trace << "\n";
        return kUsage;
      }
      out = &traceFile_;
    }
    // The recording host's own record of its calls; the desktop host's come from the world.
    const bool recording = world_->services().host == &recordingHost_;
    tracer_ = std::make_unique<Tracer>(*world_, *out, recording ? &recordingHost_ : nullptr);
  }
  showHostCalls();
  startScene();

  const bool fixedStep = opt_.headless || !opt_.script.empty();
  if (fixedStep) {
    world_->setClock(fixedClock_);
  } else {
    realClock_ = std::make_unique<RealTimeClock>();
    world_->setClock(*realClock_);
  }

  int status = 0;
  if (!opt_.script.empty()) {
    ScriptRunner::Hooks hooks;
    if (world_->services().host == &recordingHost_) hooks.host = &recordingHost_;
    hooks.beforeFrame = [this] { beforeFrame(); };
    hooks.step = fixedClock_.step();
    hooks.screenshot = [this](const std::string& path) {
      return renderer_->capture(*world_, path);
    };
    hooks.state = [this](const std::string& name, const Value& v) {
      if (tracer_)
        tracer_->state(name, v);
      else
        std::cout << traceStateLine(name, v, world_->time().frameCount, world_->time().time)
                  << "\n";
    };
    ScriptRunner runner(*world_, hooks, opt_.script);
    // A window stays live while the script runs: its events are read between commands.
    try {
      for (const ScriptCommand& c : script) {
        if (window_) pumpEvents();
        if (quit_) break;
        world_->setScreenSize(renderer_->outputSize());
        runner.run(c);
      }
    } catch (const ScriptError& e) {
      std::cerr << e.what() << "\n";
      status = kUsage;
    }
  }

  if (status == 0 && !quit_) {
    const long limit =
        opt_.frames ? *opt_.frames : (opt_.headless && opt_.script.empty() ? 60 : -1);
    const bool interactive = window_ && !(opt_.frames || !opt_.script.empty());
    for (long n = 0; !quit_ && (interactive || n < limit); ++n) {
      if (window_) pumpEvents();
      if (quit_) break;
      Vec2 screen = renderer_->outputSize();
      world_->setScreenSize(screen);
      float dt = fixedStep ? fixedClock_.step() : std::max(world_->time().unscaledDeltaTime, 0.0f);
      tilt_.advance(dt);
      if (window_) world_->input().setAcceleration(tilt_.acceleration());
      effects_.advance(dt);
      renderer_->setSceneOffset(effects_.shakeOffset());
      renderer_->setExtraOverlay(effects_.commands(screen));
      beforeFrame();
      world_->step();
      if (application_.quitRequested()) quit_ = true;
    }
  }
  // The picture of the state the run ended in, drawn without another frame.
  if (status == 0 && !opt_.screenshot.empty() && !renderer_->capture(*world_, opt_.screenshot))
    status = 1;

  world_->settings().save();
  tracer_.reset();
  world_.reset();
  renderer_.reset();
  audio_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
  return status;
}

bool App::openDisplay() {
  std::string error;
  SdlRenderer::Options ro;
  if (opt_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_EVENTS);
    renderer_ = SdlRenderer::headless(opt_.width, opt_.height, ro, &error);
    audio_ = std::make_unique<NullAudioOutput>();
  } else {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "gunsim: no display (" << SDL_GetError()
                << "); run with --headless to play without a window\n";
      return false;
    }
    // SDL may fall back to a driver with no screen at all; that is no display either.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
      std::cerr << "gunsim: no display (only SDL's " << driver
                << " video driver is available); run with --headless to play without a window\n";
      return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("gunsim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.width,
                               opt_.height, flags);
    if (!window_) {
      std::cerr << "gunsim: no window (" << SDL_GetError()
                << "); run with --headless to play without a window\n";
      return false;
    }
    renderer_ = SdlRenderer::forWindow(window_, ro, &error);
    audio_ = openAudioOutput();
  }
  if (!renderer_) {
    std::cerr << "gunsim: " << error << "\n";
    return false;
  }
  return true;
}

void App::setUpServices() {
  Services& s = world_->services();
  application_.setDevelopmentRun(opt_.dev);
  s.app = &application_;
  s.host = &recordingHost_;
  s.renderer = renderer_.get();
  s.audio = audio_.get();
  if (opt_.dataDir.empty()) opt_.dataDir = defaultDataDir();
#ifdef GUNSIM_HAVE_DESKTOP
  // Scripts talk to the recording host, so what the game asks of the host is traced and answered
  // as the script says; a development run keeps the desktop one.
  DesktopEffects& effects = window_ ? static_cast<DesktopEffects&>(effects_) : quiet_;
  if (opt_.script.empty() || opt_.dev) {
    desktopHost_ = std::make_unique<DesktopHost>(*world_, effects, opt_.dataDir);
    s.host = desktopHost_.get();
  }
  localServices_ = std::make_unique<LocalGameServices>(*world_, effects, opt_.dataDir);
  s.gameServices = localServices_.get();
#endif
#ifdef GUNSIM_HAVE_PLATFORM
  std::error_code ec;
  fs::create_directories(opt_.dataDir, ec);
  if (ec) Log::warning("data folder " + opt_.dataDir + " cannot be made: " + ec.message());
  codec_ = std::make_unique<SdlImageCodec>();
  files_ = std::make_unique<DiskFiles>((fs::path(opt_.dataDir) / "files").string());
  store_ = std::make_unique<SqliteSettingsStore>(
      (fs::path(opt_.dataDir) / SqliteSettingsStore::kFileName).string());
  downloads_ = std::make_unique<CurlDownloads>(*codec_);
  s.images = codec_.get();
  s.files = files_.get();
  s.settings = store_.get();
  s.downloads = downloads_.get();
  if (!opt_.headless && opt_.script.empty()) {
    urls_ = std::make_unique<SdlUrlOpener>();
    s.urls = urls_.get();
  }
#endif
}

void App::showHostCalls() {
  auto traced = recordingHost_.onCall;
  recordingHost_.onCall = [this, traced](const HostCall& c) {
    if (traced) traced(c);
    std::string line = "host " + c.method + "(";
    for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
    effects_.addDevLine(line + ")");
  };
}

void App::startScene() {
  world_->setScreenSize(renderer_->outputSize());
  if (contentHasScene_) {
    world_->loadScene(0);
  } else {
    Log::warning("the content has no scene of build index 0; showing the demo scene");
    buildDemoScene(*world_);
  }
}

Vec2 App::toPixels(float x, float y) const {
  // Window coordinates are points; the drawing (and picking) is in pixels, bottom-left origin.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 px = renderer_->outputSize();
  float sx = px.x / std::max(ww, 1), sy = px.y / std::max(wh, 1);
  return {x * sx, px.y - y * sy};
}

void App::pumpEvents() {
  Input& in = world_->input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.repeat) break;
        if (down && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) {
          bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        if (down && k == SDLK_F1) {
          effects_.devOverlay = !effects_.devOverlay;
          break;
        }
        if (down && effects_.dialogOpen()) {
          if (k == SDLK_RETURN || k == SDLK_KP_ENTER) effects_.key(true);
          if (k == SDLK_ESCAPE) effects_.key(false);
          break;
        }
        if (down && (k == SDLK_ESCAPE || k == SDLK_BACKSPACE)) {
          in.pressBack();
          break;
        }
        shortcut(*world_, lowerKeyName(k), down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_RIGHT) {
          tilt_.dragging = down;
          tilt_.drag = {};
          break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (down && effects_.dialogOpen()) {
          Vec2 size = renderer_->outputSize();
          effects_.click({p.x, size.y - p.y}, size);
          break;
        }
        in.setPointer(p, down);
        if (down)
          in.touchDown(0, p);
        else
          in.touchUp(0);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vec2 p = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (tilt_.dragging) {
          // 300 points of drag tilt the phone by a full g.
          tilt_.drag = tilt_.drag + Vec2{e.motion.xrel / 300.0f, -e.motion.yrel / 300.0f};
        }
        in.movePointer(p);
        in.touchMove(0, p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 size = renderer_->outputSize();
        Vec2 p{e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y};
        if (e.type == SDL_FINGERDOWN) {
          int id = 1;
          while (std::any_of(fingers_.begin(), fingers_.end(),
                             [&](auto& f) { return f.second == id; }))
            ++id;
          fingers_[e.tfinger.fingerId] = id;
          in.touchDown(id, p);
          if (!in.pointerHeld()) in.setPointer(p, true);
        } else {
          auto it = fingers_.find(e.tfinger.fingerId);
          if (it == fingers_.end()) break;
          const bool first =
              it->second ==
              std::min_element(fingers_.begin(), fingers_.end(), [](auto& a, auto& b) {
                return a.second < b.second;
              })->second;
          if (e.type == SDL_FINGERMOTION) {
            in.touchMove(it->second, p);
            if (first) in.movePointer(p);
          } else {
            in.touchUp(it->second);
            if (first) in.setPointer(p, false);
            fingers_.erase(it);
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "gunsim: " << e.what() << "\n" << usageText();
    return kUsage;
  }
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  App app(std::move(options));
  return app.run(argv[0]);
}
