// A pistol on the gun screen, worked by the messages the panel and the slide drag send, and the
// frame arithmetic of the pistol's timelines.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "pistol/Control.h"
#include "tests/support/GunScreen.h"

namespace gunsim::test {

class PistolScreen : public GunScreen {
 public:
  explicit PistolScreen(Sim& sim, const std::string& gun = "1") : GunScreen(sim, gun) {}

  Control& pistol() { return part("Telo").require<Control>("pistol mechanism"); }

  // A message to the body, as the panel or the slide drag sends it.
  void send(const std::string& message) { part("Telo").sendMessage(message); }
  // A new pistol made ready to fire: magazine in by the panel, safety to fire, and the gun
  // levelled again after the magazine went in.
  void load() {
    panel().magazUp();
    panel().KocnMod();
    sim().advance(0.3f);
  }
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
