// [revolver] The five models: one family, differing in values, each heard in its calibre.
#include <gtest/gtest.h>

#include <string>

#include "engine/components/AudioSource.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "tests/revolver/RevolverSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

// One row of the family table. `chambers` is both the expected chamber count and the number after
// the slash in the counter. In each row exactly one of `rotate`, `colt` and `slide` is true, which
// is the kind of latch that model has.
struct ModelCase {
  const char* name;
  int chambers;
  bool rotate, colt, slide;
  const char* shot;
};

class RevolverModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(RevolverModels, EachModelHasItsChambersLatchAndAllTwentyFourChamberObjects) {
  const ModelCase& c = GetParam();
  RevolverSim sim(c.name);
  EXPECT_EQ(sim.gun().tag(), "GUNS");
  EXPECT_EQ(guncontrol::bulletnumber, c.chambers);
  lockSC* latch = sim.at("Gun/Tip/Body/Latch").get<lockSC>();
  ASSERT_NE(latch, nullptr);
  EXPECT_EQ(latch->lockRotate, c.rotate);
  EXPECT_EQ(latch->lockColt, c.colt);
  EXPECT_EQ(latch->lockSlide, c.slide);
  // All six chambers are checked even on the five-shot models, because those carry the sixth
  // chamber's objects too.
  for (int k = 1; k <= 6; ++k)
    for (const char* what : {"metak", "buletUsed", "shell"})
      EXPECT_FALSE(sim.shown(slot(k, what))) << what << k << " hidden on creation";
  auto* gc = sim.gun().get<guncontrol>();
  ASSERT_NE(gc, nullptr);
  const Ref<Object>* bullets[] = {&gc->bullet1, &gc->bullet2, &gc->bullet3,
                                  &gc->bullet4, &gc->bullet5, &gc->bullet6};
  // Asserted rather than expected, like the clip below, so that a broken reference ends the test
  // before it is followed.
  for (auto* b : bullets) ASSERT_TRUE(*b);
  ASSERT_TRUE(gc->Pucanj->clip);
  EXPECT_EQ(gc->Pucanj->clip->name, c.shot);
  EXPECT_EQ(sim.counter(), "0/" + std::to_string(c.chambers));
  // Half a second of frames gives start-up and the first updates time to log an error. The message
  // calls front() only on failure, when the list is not empty.
  sim.advance(0.5f);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Family, RevolverModels,
                         ::testing::Values(ModelCase{"1R", 6, true, false, false, "shot_38"},
                                           ModelCase{"2R", 6, false, false, true, "shot_357"},
                                           ModelCase{"3R", 5, false, false, true, "shot_38"},
                                           ModelCase{"4R", 6, false, true, false, "shot_45colt"},
                                           ModelCase{"5R", 5, true, false, false, "shot_357"}),
                         ByName());

TEST(RevolverModels, AFiveShootersSixthChamberIsKeptButNeverDrawn) {
  RevolverSim sim("3R");
  sim.latch();
  sim.tap("Clip");
  sim.advance(1.1f);
  // Loading fills chamber 6 even on a five-shooter, and its round counts as shown. What keeps it
  // off the screen is the inactive Slot6 above it, so both levels are checked.
  EXPECT_EQ(stateOf(6), 1);
  EXPECT_TRUE(sim.shown(slot(6, "metak")));
  EXPECT_FALSE(sim.at("CylinderFace/Slot6").activeInHierarchy());
}

}  // namespace
}  // namespace gunsim::test
