// One gun on screen the way the game builds it, for the pistol and revolver tests: the
// repository's content, a camera to pick through, the control panel's instance, and a gun
// template under the game's object, started.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Error.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "tests/support/GameContent.h"
#include "tests/support/Sim.h"

namespace gunsim::test {

// The control panel as a gun sees it: its flashlight option, its permission check and its gun
// buttons, without the menus, layouts and music of the real panel's steps.
struct ScreenPanel : guicontrol {
  void onEnable() override {}
  void start() override {}
  void update() override {}
};

class GunScreen {
 public:
  // `gun` is a template name; the game names its revolvers "1R" to "5R" and sets the revolver
  // flag before it builds one, so this does too.
  GunScreen(Sim& sim, const std::string& gun, std::shared_ptr<Assets> content = gameContent())
      : sim_(sim) {
    sim.setAssets(std::move(content));
    World& w = sim.world();
    addMainCamera(w);
    Object& panelObject = w.createObject("Panel");
    panel_ = &panelObject.add<ScreenPanel>();
    panel_->check1 = &w.createObject("check1", &panelObject);
    holder_ = &w.createObject("GameControl");
    build(gun);
  }

  // Another gun in place of this one, as the game swaps guns: the old one goes first.
  void swapTo(const std::string& gun) {
    sim_.world().destroy(*gun_);
    sim_.frame();
    build(gun);
  }

  Sim& sim() { return sim_; }
  Object& gun() { return *gun_; }
  Object& holder() { return *holder_; }
  ScreenPanel& panel() { return *panel_; }

  Object& part(const std::string& path) {
    Object* o = gun_->findPath(path);
    if (!o) throw GameError("no " + path + " in " + gun_->name());
    return *o;
  }
  bool shown(const std::string& path) {
    return part(path).require<SpriteRenderer>("sprite").shown();
  }
  Color color(const std::string& path) {
    return part(path).require<SpriteRenderer>("sprite").color;
  }

  // The union of the rectangles of every sprite of the gun as it stands (hidden ones too: the
  // magazine is hidden until it is put in), in world units, on the gun's own layer.
  Rect pictureBounds() {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    sim_.world().forEachObject([&](Object& o) {
      const SpriteRenderer* r = o.get<SpriteRenderer>();
      if (!r || !r->sprite || !(&o == gun_ || o.isDescendantOf(*gun_))) return true;
      // A revolver's template also carries its panel controls and its flash, on layers of
      // their own: the picture is what stands on the gun's layer.
      if (o.layer() != gun_->layer()) return true;
      const Vec2 size = r->sprite->worldSize();
      const Vec2 lo{-r->sprite->pivot.x * size.x, -r->sprite->pivot.y * size.y};
      const Mat4 m = o.transform().localToWorld();
      for (Vec2 c : {lo, Vec2{lo.x + size.x, lo.y}, Vec2{lo.x, lo.y + size.y}, lo + size}) {
        const Vec3 p = m.transformPoint({c.x, c.y, 0});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      return true;
    });
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The flashlight option on, with the camera permission granted (the host grants none unless
  // asked to).
  void flashlightOn() {
    sim_.host().answer("HasCameraaPremission", "true");
    sim_.store().setInt("FlashUkljucen", 1);
    panel_->FlashTurnedOn = 1;
  }

 private:
  void build(const std::string& gun) {
    _gameControl::revoBool = !gun.empty() && gun.back() == 'R';
    gun_ = &sim_.world().instantiate(gun, holder_);
    sim_.frame();  // start-up runs before the first frame's updates
  }

  Sim& sim_;
  ScreenPanel* panel_ = nullptr;
  Object* holder_ = nullptr;
  Object* gun_ = nullptr;
};

}  // namespace gunsim::test
