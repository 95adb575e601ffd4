// [services] The mirror on the real gun screen: with the left-hand setting on, the gun is drawn
// mirrored and the panel is not. A headless picture of a pistol, with the setting off and on:
// the panel's controls and counter are the same pixels in both, the middle of the screen, where
// the gun is, is the mirror image of what it was, to the pixel column.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

constexpr int kW = 1280, kH = 720;

struct Picture {
  std::vector<uint8_t> px;
  // Summed colour difference of two pixels, as drawn (top-left origin).
  int differs(const Picture& o, int x, int y, int ox, int oy) const {
    const uint8_t* a = &px[(static_cast<size_t>(y) * kW + x) * 4];
    const uint8_t* b = &o.px[(static_cast<size_t>(oy) * kW + ox) * 4];
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  }
};

struct Area {
  int x0, y0, x1, y1;  // pixels, top-left origin
};

TEST(MirrorView, OnTheGunScreenOnlyTheGunIsMirrored) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  std::string error;
  auto renderer = SdlRenderer::headless(kW, kH, {}, &error);
  ASSERT_TRUE(renderer) << error;
  Sim sim;
  World& w = sim.world();
  w.setScreenSize({kW, kH});
  startScene(sim, "Start");
  sim.advance(0.5f);
  _gameControl::menuInt = 1;
  sim.advance(0.6f);
  _gameControl::gunNum = 1;
  _gameControl::menuInt = 3;
  sim.advance(1.2f);
  for (const char* button : {"magInBtn", "safetyBtn", "rackBtn"}) sim.tap(button);
  sim.advance(1.5f);  // everything settled: no hint, no moving part

  auto picture = [&](bool mirror) {
    _gameControl::mirror = mirror;
    Control::mirotrig = true;  // as the settings' switch does
    sim.frames(3);
    renderer->drawScene(w);
    int width = 0, height = 0;
    return Picture{renderer->readPixels(&width, &height)};
  };
  const Picture plain = picture(false), mirrored = picture(true);
  ASSERT_EQ(plain.px.size(), static_cast<size_t>(kW) * kH * 4);

  // The panel's controls, where its camera draws them.
  std::vector<Area> controls;
  for (Component* c : w.list<BoxCollider>()) {
    Object& o = c->object();
    if (!c->activeAndEnabled() || o.layer() != "UI") continue;
    const auto& box = *static_cast<BoxCollider*>(c);
    const Camera& cam = *w.cameraFor(o);
    Vec3 a = cam.worldToScreenPoint(o.transform().transformPoint(box.center - box.size * 0.5f));
    Vec3 b = cam.worldToScreenPoint(o.transform().transformPoint(box.center + box.size * 0.5f));
    controls.push_back(
        {static_cast<int>(std::min(a.x, b.x)) + 2, kH - static_cast<int>(std::max(a.y, b.y)) + 2,
         static_cast<int>(std::max(a.x, b.x)) - 2, kH - static_cast<int>(std::min(a.y, b.y)) - 2});
  }
  const Object& counter = *w.findObject("Counter");
  Vec3 at = w.cameraFor(counter)->worldToScreenPoint(counter.transform().position());
  controls.push_back({static_cast<int>(at.x) - 70, kH - static_cast<int>(at.y) - 22,
                      static_cast<int>(at.x) + 70, kH - static_cast<int>(at.y) + 22});
  ASSERT_GE(controls.size(), 9u) << "the pistol's controls and the counter";

  for (const Area& a : controls) {
    int changed = 0;
    for (int y = a.y0; y < a.y1; ++y)
      for (int x = a.x0; x < a.x1; ++x) changed += mirrored.differs(plain, x, y, x, y) > 24;
    EXPECT_EQ(changed, 0) << "a control at " << a.x0 << "," << a.y0 << " reads differently";
  }

  // The gun: the middle of the screen, clear of every control, flipped about the centre.
  const Area gun{kW / 2 - 320, 140, kW / 2 + 320, 600};
  for (const Area& a : controls)
    ASSERT_TRUE(a.x1 < gun.x0 || a.x0 > gun.x1 || a.y1 < gun.y0 || a.y0 > gun.y1)
        << "the middle is the gun's alone";
  int lit = 0, unlike = 0, unmirrored = 0;
  for (int y = gun.y0; y < gun.y1; ++y)
    for (int x = gun.x0; x < gun.x1; ++x) {
      const int flip = kW - 1 - x;
      lit += plain.differs(plain, x, y, gun.x0, gun.y0) > 60;  // not the backdrop's corner
      // A picture scaled to the screen keeps other columns of its pixels when drawn flipped,
      // so a fine line may land a column or two away.
      int best = 1 << 20;
      for (int dx = -2; dx <= 2; ++dx)
        best = std::min(best, mirrored.differs(plain, x, y, flip + dx, y));
      unlike += best > 48;
      unmirrored += mirrored.differs(plain, x, y, x, y) > 48;
    }
  const int area = (gun.x1 - gun.x0) * (gun.y1 - gun.y0);
  EXPECT_GT(lit, area / 10) << "the gun is in the middle";
  EXPECT_LT(unlike, area / 200) << "the middle is the mirror image";
  EXPECT_GT(unmirrored, area / 20) << "and not the picture it was";
}

}  // namespace
}  // namespace gunsim
