// The handgun templates from the repo's content (only the pistol's files, copied into a
// throwaway folder so other flows' content does not need their classes), a camera to pick
// through, and a gun on screen the way the game builds it.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/components/SpriteRenderer.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "panel/guicontrol.h"
#include "tests/support/GameContent.h"
#include "tests/support/Sim.h"

namespace gunsim::test {

namespace fs = std::filesystem;

inline fs::path sourceDir() {
  const char* dir = std::getenv("GUNSIM_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::path(".");
}

// Loaded once per test program: the templates do not change between tests.
inline std::shared_ptr<Assets> pistolAssets() {
  static std::shared_ptr<Assets> assets = [] {
    fs::path from = sourceDir() / "content";
    std::random_device rd;
    fs::path to = fs::temp_directory_path() / ("gunsim-pistol-" + std::to_string(rd())) / "content";
    fs::create_directories(to / "templates/main");
    fs::create_directories(to / "sounds");
    for (const char* t : {"pistol", "1", "2", "3", "4", "5", "6", "caura", "fire", "metak"})
      fs::copy_file(from / "templates/main" / (std::string(t) + ".yaml"),
                    to / "templates/main" / (std::string(t) + ".yaml"));
    for (auto& e : fs::directory_iterator(from / "sounds"))
      if (e.path().filename().string().rfind("pistol_", 0) == 0)
        fs::copy_file(e.path(), to / "sounds" / e.path().filename());
    fs::create_directories(to / "art");
    fs::copy(from / "art/pistol", to / "art/pistol", fs::copy_options::recursive);
    // The folder stays until the program ends: pixels may be read again from the art.
    static struct Cleanup {
      fs::path dir;
      ~Cleanup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
      }
    } cleanup{to.parent_path()};
    return loadContent(to.string(), testContentOptions());
  }();
  return assets;
}

// The gun screen: a camera, the panel's instance (not running: only its flashlight option is
// read), and handgun `gun` under the game's object, started.
class GunScreen {
 public:
  explicit GunScreen(Sim& sim, const std::string& gun = "1") : sim_(sim) {
    World& w = sim.world();
    sim.setAssets(pistolAssets());
    Object& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<Camera>();
    Object& panel = w.createObject("Panel");
    panel.setActive(false);
    guicontrol& g = panel.add<guicontrol>();
    g.check1 = &w.createObject("check1", &panel);
    guicontrol::Instance = &g;
    sim.host().answer("HasCameraaPremission", "true");  // so the flashlight check keeps the option
    gun_ = &w.instantiate(gun, &w.createObject("GameControl"));
    sim.frame();  // start-up runs before the first frame's updates
  }

  Object& gun() { return *gun_; }
  Object& part(const std::string& path) {
    Object* o = gun_->findPath(path);
    if (!o) throw GameError("no part " + path);
    return *o;
  }
  bool shown(const std::string& path) { return part(path).get<SpriteRenderer>()->shown(); }
  Color color(const std::string& path) { return part(path).get<SpriteRenderer>()->color; }

  // A message to the body, as the panel or the slide drag sends it.
  void send(const std::string& message) { sim_.world().find("Telo")->sendMessage(message); }
  // The control panel, whose buttons set their flags before they send.
  guicontrol& panel() { return *guicontrol::Instance; }
  // A new pistol made ready to fire: magazine in by the panel, safety to fire, and the gun
  // levelled again after the magazine went in.
  void load() {
    panel().magazUp();
    panel().KocnMod();
    sim_.advance(0.3f);
  }

 private:
  Sim& sim_;
  Object* gun_ = nullptr;
};

// Frames at 1/60 s until the first one whose time is at least `seconds` after t0.
inline int framesUntil(double seconds, double step = 1.0 / 60.0) {
  return static_cast<int>(std::ceil(seconds / step - 1e-3));
}

// Frames (counted from frame f0) of the events of a kind on an object, optionally of one text.
inline std::vector<long> eventFrames(const Sim& sim, EventKind kind, const std::string& obj,
                                     long f0, const std::string& text = {}) {
  std::vector<long> out;
  for (const Event& e : sim.events())
    if (e.kind == kind && e.obj == obj && (text.empty() || e.text == text))
      out.push_back(e.frame - f0);
  return out;
}

// Steps until frame f0 + k has run.
inline void runThrough(Sim& sim, long f0, int k) {
  while (sim.frameCount() < f0 + k + 1) sim.frame();
}

}  // namespace gunsim::test
