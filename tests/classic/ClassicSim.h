// The classic scene for the tests, with the player's ways between its screens.
#pragma once

#include <string>

#include "classic/thegame.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "tests/support/GameContent.h"

namespace gunsim::test {

class ClassicSim : public Sim {
 public:
  // In the classic scene as the program starts in it; the title is up.
  ClassicSim() {
    startScene(*this, "Classic");
    advance(0.3f);
  }

  // The title's play button: the wheel is up and its opening spin over.
  void toWheel() {
    tap("playBtn");
    advance(2.0f);
  }
  // The wheel, then a tap on it: the revolver of that number is in the holder.
  void toHolder(int revolver) {
    toWheel();
    thegame::sceneInt = revolver;
    tap("wheelArea");
    advance(0.5f);
  }

  // How many live objects bear the name.
  int count(const std::string& name) {
    int n = 0;
    world().forEachObject([&](Object& o) {
      if (o.name() == name && o.activeInHierarchy() && !o.destroyed()) ++n;
      return true;
    });
    return n;
  }
  bool has(const std::string& name) { return count(name) > 0; }
  Color tint(const std::string& name) {
    return world().find(name)->require<SpriteRenderer>("sprite").color;
  }
  bool coverShown() { return world().find("Game")->require<SpriteRenderer>("sprite").shown(); }
  // The screen pixel of a world point, for touches away from any object's centre.
  Vec2 pixelOf(Vec3 worldPoint) {
    Vec3 s = world().mainCamera()->worldToScreenPoint(worldPoint);
    return {s.x, s.y};
  }
};

}  // namespace gunsim::test
