// [services] The mirror view: the gun camera's projection flipped left to right.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "services/mirrorC.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// A camera with the mirror component beside it, ten units back from the origin. The camera pointer
// belongs to the Sim's world and is valid as long as the scene.
struct MirrorScene {
  Sim sim;
  Camera* camera;
  MirrorScene() {
    Object& o = sim.world().createObject("GunCamera");
    o.transform().setLocalPosition({0, 0, -10});
    camera = &o.add<Camera>();
    o.add<mirrorC>();
  }
  float screenX(Vec3 p) const { return camera->worldToScreenPoint(p).x; }
};

void expectMatrixNear(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-6) << "element " << i;
}

class MirrorFlip : public ::testing::TestWithParam<int> {};

TEST_P(MirrorFlip, TheProjectionIsTheCamerasOwnTimesTheFlipEveryFrame) {
  const int matriks = GetParam();
  MirrorScene s;
  // Set after the scene is built, because Sim's constructor resets the registered statics.
  mirrorC::Matriks = matriks;
  for (int frame = 0; frame < 5; ++frame) {
    s.sim.frame();
    // The expected matrix starts from the computed projection in each frame. Were the flip applied
    // to the previous result, two frames at -1 would cancel out and the second check would fail.
    expectMatrixNear(
        s.camera->projectionMatrix(),
        s.camera->computedProjection() * Mat4::scale({static_cast<float>(matriks), 1, 1}));
  }
  // Expected for both values, so the flag doesn't depend on the sign of Matriks.
  EXPECT_TRUE(s.camera->invertCulling);
}

INSTANTIATE_TEST_SUITE_P(Services, MirrorFlip, ::testing::Values(-1, 1),
                         [](const auto& info) { return info.param < 0 ? "Mirrored" : "Plain"; });

TEST(ServicesMirror, MirroredPointsLandMirroredAboutTheScreenCentreAndBackAgain) {
  MirrorScene s;
  const Vec3 point{2, 1, 0};
  const float width = s.sim.world().screenSize().x;
  s.sim.frame();
  const float normal = s.screenX(point);
  ASSERT_GT(normal, width / 2) << "a point right of centre";

  mirrorC::Matriks = -1;
  s.sim.frames(3);
  // Mirroring about the centre turns x into width - x: on a screen 1000 pixels wide, 600 becomes
  // 400.
  EXPECT_NEAR(s.screenX(point), width - normal, 1e-2);

  mirrorC::Matriks = 1;
  s.sim.frame();
  EXPECT_NEAR(s.screenX(point), normal, 1e-2);
  expectMatrixNear(s.camera->projectionMatrix(), s.camera->computedProjection());
}

TEST(ServicesMirror, AMatrixSetForAFrameIsReplacedByTheCamerasOwn) {
  MirrorScene s;
  s.sim.frame();
  // Both overrides are made between frames. A single step has to discard them, leaving the
  // projection unflipped because Matriks was not changed.
  s.camera->setWorldToCameraMatrix(Mat4::translation({5, 0, 0}));
  s.camera->setProjectionMatrix(Mat4::scale({3, 3, 3}));
  s.sim.frame();
  expectMatrixNear(s.camera->worldToCameraMatrix(), s.camera->computedWorldToCamera());
  expectMatrixNear(s.camera->projectionMatrix(), s.camera->computedProjection());
}

}  // namespace
}  // namespace gunsim
