// [range] Targets and their holes in the joystick range: one hole a shot wherever the aim was,
// staying on its spot of the target as the range moves and zooms, a shot kept for a target made
// later, the oldest holes going past the cap.
#include <gtest/gtest.h>

#include "range/meta.h"
#include "range/positionSR.h"
#include "tests/range/RangeSim.h"

namespace gunsim {
namespace {

using test::JoystickRangeSim;

void fire(JoystickRangeSim& sim) {
  static_cast<positionSR*>(sim.world().findComponent("positionSR"))->fire();
  sim.frame();
}

// Where a point of the world lies on a target.
Vec3 onTarget(Object& target, Vec3 world) {
  return target.transform().inverseTransformPoint(world);
}

TEST(RangeTargets, OneShotLeavesOneHoleInAllOnTheFirstTarget) {
  JoystickRangeSim sim;
  sim.clearRecords();
  fire(sim);
  ASSERT_EQ(sim.holes().size(), 1u);
  EXPECT_EQ(sim.holes().front()->parent()->name(), "rings25");
  EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"hole(Clone)"}));
  EXPECT_FALSE(positionSR::firestart);
  sim.frames(10);
  EXPECT_EQ(sim.holes().size(), 1u);
}

// Made where the aim point was while the range stood off centre and zoomed in, a hole keeps its
// spot and its size on the target as the range moves back and the zoom goes out.
TEST(RangeTargets, AHoleStaysOnItsSpotOfTheTargetAsTheRangeMovesAndZooms) {
  JoystickRangeSim sim;
  sim.press("zoomInBtn");
  sim.advance(0.5f);
  sim.release();
  const Vec2 at = sim.lowerLeft();
  sim.holdAt(at);
  sim.moveTo(at + Vec2{-50, 30});
  sim.frames(20);
  sim.release();
  const Vec3 aimed = sim.range();
  ASSERT_GT(aimed.x, 0.3f);
  fire(sim);
  ASSERT_EQ(sim.holes().size(), 1u);
  Object& hole = *sim.holes().front();
  Object& target = *hole.parent();
  const Vec3 aimPoint = sim.world().find("Zoom")->child("hole")->transform().position();
  EXPECT_NEAR(hole.transform().position().x, aimPoint.x, 1e-4f);
  EXPECT_NEAR(hole.transform().position().y, aimPoint.y, 1e-4f);
  const Vec3 spot = onTarget(target, hole.transform().position());
  const float size = hole.transform().lossyScale().x / target.transform().lossyScale().x;

  sim.holdAt(at);
  sim.moveTo(at + Vec2{50, -30});
  sim.frames(40);
  sim.release();
  sim.press("zoomOutBtn");
  sim.advance(1.5f);
  sim.release();
  ASSERT_FLOAT_EQ(sim.zoom(), 1);
  ASSERT_GT(std::abs(sim.range().x - aimed.x), 0.5f);
  const Vec3 now = onTarget(target, hole.transform().position());
  EXPECT_NEAR(now.x, spot.x, 1e-4f);
  EXPECT_NEAR(now.y, spot.y, 1e-4f);
  EXPECT_NEAR(hole.transform().lossyScale().x / target.transform().lossyScale().x, size, 1e-5f);
}

// A shot while no target steps leaves its flag up; the first target to step after takes one
// hole at once, and no other target takes one for it.
TEST(RangeTargets, AShotWithNoTargetIsTakenByTheFirstTargetThatComes) {
  JoystickRangeSim sim;
  Object& lanes = sim.object("Lanes");
  std::vector<Object*> targets;
  for (size_t i = 0; i < lanes.childCount(); ++i)
    if (lanes.child(i).get<meta>()) targets.push_back(&lanes.child(i));
  ASSERT_EQ(targets.size(), 4u);
  for (Object* t : targets) t->setActive(false);
  fire(sim);
  sim.frames(10);
  EXPECT_TRUE(positionSR::firestart);
  EXPECT_TRUE(sim.holes().empty());
  targets[3]->setActive(true);
  sim.frame();
  ASSERT_EQ(sim.holes().size(), 1u);
  EXPECT_EQ(sim.holes().front()->parent(), targets[3]);
  EXPECT_FALSE(positionSR::firestart);
  for (Object* t : targets) t->setActive(true);
  sim.frames(5);
  EXPECT_EQ(sim.holes().size(), 1u);
}

// A long session costs no more than its last holes: past the cap the oldest hole goes.
TEST(RangeTargets, PastTheCapTheOldestHoleGoes) {
  JoystickRangeSim sim;
  const int cap = static_cast<meta*>(sim.world().findComponent("meta"))->maxHoles;
  ASSERT_GE(cap, 200);
  fire(sim);
  const Ref<Object> first = sim.holes().front();
  for (int i = 1; i < cap; ++i) fire(sim);
  EXPECT_EQ(static_cast<int>(sim.holes().size()), cap);
  EXPECT_TRUE(first);
  fire(sim);
  sim.frame();
  EXPECT_EQ(static_cast<int>(sim.holes().size()), cap);
  EXPECT_FALSE(first) << "the oldest went";
}

}  // namespace
}  // namespace gunsim
