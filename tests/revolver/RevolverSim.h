// A revolver on screen for the tests: the repository's content, a camera, and one of the
// revolver templates instantiated as the game does, with the settings off.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/components/SpriteRenderer.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "revolver/guncontrol.h"
#include "tests/support/GameContent.h"
#include "tests/support/Sim.h"

namespace gunsim::test {

// Loaded once per test program.
inline std::shared_ptr<Assets> revolverContent() {
  static std::shared_ptr<Assets> assets = [] {
    const char* source = std::getenv("GUNSIM_SOURCE_DIR");
    return loadContent(std::string(source ? source : ".") + "/content", testContentOptions());
  }();
  return assets;
}

// The control panel as the revolver sees it: its flashlight option and its permission check,
// without the menus, layouts and music of the real panel's steps.
struct TestPanel : guicontrol {
  void onEnable() override {}
  void start() override {}
  void update() override {}
};

class RevolverSim : public Sim {
 public:
  explicit RevolverSim(const std::string& model = "1R", uint64_t seed = 1,
                       float step = 1.0f / 60.0f)
      : Sim(seed, step) {
    setAssets(revolverContent());
    Object& cam = world().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<Camera>();
    _gameControl::revoBool = true;
    Object& panelObject = world().createObject("Panel");
    panel = &panelObject.add<TestPanel>();
    panel->check1 = &world().createObject("check1", &panelObject);
    holder = &world().createObject("GameControl");
    gun = &world().instantiate(model, holder);
    frame();
  }

  // A second revolver in place of the first, as the loader swaps guns.
  void swapTo(const std::string& model) {
    world().destroy(*gun);
    frame();
    gun = &world().instantiate(model, holder);
    frame();
  }

  Object& at(const std::string& path) {
    Object* o = gun->findPath(path);
    if (!o) throw GameError("no " + path + " in the revolver");
    return *o;
  }
  bool shown(const std::string& path) { return at(path).require<SpriteRenderer>("sprite").shown(); }
  Color tint(const std::string& path) { return at(path).require<SpriteRenderer>("sprite").color; }
  std::string counter() { return at("Counter").require<TextLabel>("text").text(); }

  // ---- The player's moves ----
  void latch() { tap("Latch"); }
  void pull() { tap("trigger"); }
  void cock() { tap("Hammer"); }
  void load() { tap("Loader"); }
  // A pull, and long enough for the trigger's request to be acted on.
  void shoot() {
    pull();
    advance(0.15f);
  }
  // One cartridge in: the press, then the loader's second and the frame after it.
  void loadOne() {
    load();
    advance(1.1f);
  }

  // The flashlight option on, with the camera permission granted.
  void flashlightOn() {
    host().answer("HasCameraaPremission", "true");
    store().setInt("FlashUkljucen", 1);
    panel->FlashTurnedOn = 1;
  }

  TestPanel* panel = nullptr;
  Object* holder = nullptr;
  Object* gun = nullptr;
};

inline std::string slot(int k, const std::string& what) {
  return "CylinderFace/Slot" + std::to_string(k) + "/" + what + std::to_string(k);
}

inline int stateOf(int k) {
  return guncontrol::bulletState(k);
}

// Chambers as the test sets them up: k holds what state says, and the counter agrees.
inline void setChambers(std::initializer_list<std::pair<int, int>> states) {
  for (auto [k, state] : states) {
    guncontrol::bulletState(k) = state;
    if (state == 1) ++guncontrol::brojac;
  }
}

}  // namespace gunsim::test
