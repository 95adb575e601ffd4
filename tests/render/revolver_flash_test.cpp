// [revolver] The light of a shot over the cylinder's view: on the real gun screen, with the flat
// view of the cylinder moved under the muzzle, a headless picture shows the flash on top of it,
// and the gun's own camera draws neither the flash nor its smoke.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/components/Anchor.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

constexpr int kW = 1280, kH = 720;

// The second revolver on the real gun screen, as the revolver menu opens it.
void openRevolver(Sim& sim) {
  sim.world().setScreenSize({kW, kH});
  startScene(sim, "Start");
  _gameControl::revoBool = true;
  _gameControl::gunNum = 2;
  _gameControl::menuInt = 3;
  sim.advance(1.5f);
}

TEST(RevolverFlash, DrawsOverTheCylinderViewAndOutsideTheGunsCamera) {
  auto renderer = headlessRenderer(kW, kH);
  ASSERT_TRUE(renderer);
  Sim sim;
  openRevolver(sim);
  World& w = sim.world();

  Object& muzzle = *w.findObject("Muzzle");
  Object& face = *w.findObject("CylinderFace");
  const Camera& gunCamera = *w.findObject("Main Camera")->get<Camera>();
  EXPECT_FALSE(gunCamera.sees(muzzle)) << "the flash";
  EXPECT_FALSE(gunCamera.sees(*w.findObject("Smoke"))) << "the smoke";
  EXPECT_GT(w.cameraFor(muzzle)->depth, w.cameraFor(face)->depth);

  // The cylinder's view right where the flash's middle is drawn.
  face.get<Anchor>()->setEnabled(false);
  const Vec3 at = w.cameraFor(muzzle)->worldToScreenPoint(muzzle.transform().position());
  const Vec3 spot = {at.x + 25, at.y, 0};
  face.transform().setPosition(w.cameraFor(face)->screenToWorldPoint({spot.x, spot.y, 10}));
  auto brightness = [&](bool flash) {
    show(muzzle, flash);
    renderer->drawScene(w);
    int width = 0, height = 0;
    const std::vector<uint8_t> px = renderer->readPixels(&width, &height);
    const size_t i =
        (static_cast<size_t>(kH - static_cast<int>(spot.y)) * kW + static_cast<size_t>(spot.x)) * 4;
    return px[i] + px[i + 1] + px[i + 2];
  };
  const int dark = brightness(false), lit = brightness(true);
  EXPECT_GT(lit, dark + 150) << "the flash covers the cylinder's view";
  EXPECT_GT(lit, 600) << "and is near white there";
}

}  // namespace
}  // namespace gunsim
