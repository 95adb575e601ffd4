// A revolver on the gun screen for the tests, worked as a player works it, with the settings off.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/components/SpriteRenderer.h"
#include "revolver/guncontrol.h"
#include "tests/support/GunScreen.h"
#include "tests/support/Sim.h"

namespace gunsim::test {

class RevolverSim : public Sim {
 public:
  explicit RevolverSim(const std::string& model = "1R", uint64_t seed = 1,
                       float step = 1.0f / 60.0f)
      : Sim(seed, step), screen_(*this, model) {}

  // A second revolver in place of the first, as the loader swaps guns.
  void swapTo(const std::string& model) { screen_.swapTo(model); }

  Object& gun() { return screen_.gun(); }
  ScreenPanel& panel() { return screen_.panel(); }
  Object& at(const std::string& path) { return screen_.part(path); }
  bool shown(const std::string& path) { return screen_.shown(path); }
  Color tint(const std::string& path) { return screen_.color(path); }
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
  void flashlightOn() { screen_.flashlightOn(); }

 private:
  GunScreen screen_;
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
