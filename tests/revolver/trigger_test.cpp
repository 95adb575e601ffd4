// [revolver] Trigger and hammer: double and single action, letting the hammer down, the hammer's
// motion, and the panel's fire button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "revolver/backtriger.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "revolver/trigerscript.h"
#include "tests/revolver/RevolverSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

// The hammer's turn about its pin, in the frame (the frame itself kicks up on a live shot).
float hammerAngle(RevolverSim& sim) {
  // Measured against the identity rotation, so 0 is the hammer at rest and a cocked hammer reads
  // about 50 degrees.
  return angleBetween(sim.at("Gun/Tip/Body/Hammer").transform().localRotation(), Quat{});
}

// Goes through the whole event list and keeps the latest match. A result of -1 means the sound has
// not played.
double lastPitch(const Sim& sim, const std::string& sound) {
  double p = -1;
  for (auto& e : sim.events(EventKind::Sound))
    if (e.obj == sound) p = e.value;
  return p;
}

// `from` and `to` are values of metakid, which steps down by 60 for each chamber and gives the
// chamber number when divided by 60. The turn wraps from 60 to the top: 360 with six chambers, 300
// with five.
struct DoubleActionCase {
  const char* model;
  int from;
  int to;
};

class RevolverDoubleAction : public ::testing::TestWithParam<DoubleActionCase> {};

TEST_P(RevolverDoubleAction, APullTurnsOneChamberBackAfter90msAndFiresThere) {
  const DoubleActionCase& c = GetParam();
  RevolverSim sim(c.model);
  // Loads the chamber the pull should reach, not the one it starts from: for 60 to 360 that is
  // chamber 6. State 1 is a live round and 2 a fired one.
  setChambers({{c.to / 60, 1}});
  guncontrol::metakid = c.from;
  sim.press("trigger");
  const double pressed = sim.time();
  EXPECT_TRUE(backtriger::backtrig1) << "the hammer starts back";
  EXPECT_EQ(sim.soundsPlayed("TrigerAudio"), 1);
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim"}));
  // The trigger is let go before the turn has happened, so the rest of the test also shows that an
  // early release does not cancel the pull.
  sim.release();
  while (guncontrol::metakid == c.from) sim.frame();
  // At 60 frames a second 0.09 s is 5.4 frames, so the turn falls on the first frame past the
  // wait. The upper bound allows for less than one frame of lateness.
  EXPECT_GE(sim.time() - pressed, 0.09 - 1e-6);
  EXPECT_LT(sim.time() - pressed, 0.09 + 1.0 / 60);
  EXPECT_EQ(guncontrol::metakid, c.to);
  EXPECT_FALSE(backtriger::backtrig1) << "the hammer falls";
  sim.frame();
  EXPECT_EQ(stateOf(c.to / 60), 2) << "the chamber reached fires, in the next frame";
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim", "triggeriddle"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RevolverDoubleAction,
                         ::testing::Values(DoubleActionCase{"1R", 60, 360},
                                           DoubleActionCase{"1R", 240, 180},
                                           DoubleActionCase{"3R", 60, 300}),
                         [](const auto& info) {
                           // The start angle is part of the name because 1R appears twice and test
                           // names must differ, as in "1R_From60" and "1R_From240".
                           return caseName(info.param.model, "_From", info.param.from);
                         });

TEST(RevolverSingleAction, CockingTurnsAtOnceAndTheTriggerOnlyReleases) {
  RevolverSim sim("1R");
  setChambers({{2, 1}});
  // One step down from 180 is 120, which is chamber 2, the one loaded above.
  guncontrol::metakid = 180;
  sim.cock();
  EXPECT_EQ(guncontrol::metakid, 120);
  EXPECT_TRUE(backtriger::backtrig1);
  EXPECT_TRUE(backtriger::cock);
  sim.advance(0.3f);
  EXPECT_NEAR(hammerAngle(sim), 50.0f, 0.5f);
  sim.shoot();
  EXPECT_EQ(guncontrol::metakid, 120) << "no second turn";
  EXPECT_EQ(stateOf(2), 2);
  EXPECT_FALSE(backtriger::cock) << "cleared by the shot with the cylinder closed";
  EXPECT_LT(hammerAngle(sim), 0.01f) << "and the hammer snaps down";
}

TEST(RevolverSingleAction, FiveChambersCockFrom60To300) {
  RevolverSim sim("3R");
  // metakid is not set here: a new gun stands at 60, the value from which the turn has to wrap.
  sim.cock();
  EXPECT_EQ(guncontrol::metakid, 300);
}

TEST(RevolverHammer, LettingDownClicksAtPitch07EasesDownAndTurnsNothingBack) {
  RevolverSim sim("1R");
  guncontrol::metakid = 180;
  sim.cock();
  sim.advance(0.3f);
  EXPECT_DOUBLE_EQ(lastPitch(sim, "BTrigerAudio"), 1.0);
  sim.cock();
  // One frame is taken off the clock so that the wait is measured from the start of the frame in
  // which the second click was handled.
  const double letDown = sim.time() - 1.0 / 60;
  EXPECT_NEAR(lastPitch(sim, "BTrigerAudio"), 0.7, 1e-6);
  EXPECT_EQ(guncontrol::metakid, 120);
  // The two flags part here. backtrig1 drops at once, while cock stays set until the let-down's
  // wait of half a second has run out.
  EXPECT_FALSE(backtriger::backtrig1);
  EXPECT_TRUE(backtriger::cock);
  // Easing at 0.19 a frame: still well up after a few frames.
  const float early = hammerAngle(sim);
  // The lower bound rules out a snap straight to rest, the upper one a hammer still standing at
  // its cocked 50 degrees.
  EXPECT_GT(early, 20.0f);
  EXPECT_LT(early, 45.0f);
  while (backtriger::cock) sim.frame();
  EXPECT_NEAR(sim.time() - letDown, 0.5, 1.0 / 60 + 1e-6);
  sim.frame();
  EXPECT_LT(hammerAngle(sim), 0.01f) << "snaps to rest once the wait is over";
}

TEST(RevolverHammer, WithTheCylinderOpenNeitherHammerNorTriggerTurnsIt) {
  RevolverSim sim("1R");
  sim.latch();
  guncontrol::metakid = 180;
  sim.cock();
  EXPECT_EQ(guncontrol::metakid, 180);
  sim.shoot();
  EXPECT_EQ(guncontrol::metakid, 180);
  EXPECT_TRUE(backtriger::cock) << "an open-cylinder pull leaves it";
  sim.cock();  // the hammer is down again: this cocks it
  EXPECT_EQ(guncontrol::metakid, 180);
  sim.cock();
  sim.pull();
  // Well past the 0.09 s a pull takes to turn the cylinder, so a turn that was merely delayed
  // would show up here.
  sim.advance(0.3f);
  EXPECT_EQ(guncontrol::metakid, 180);
}

TEST(RevolverHammer, HoldsStillInTheFrameOfALiveShot) {
  RevolverSim sim("1R");
  setChambers({{6, 1}});
  sim.press("trigger");
  sim.release();
  // The hammer goes back for 0.09 s, falls, and the shot comes in the frame after.
  while (stateOf(6) != 2) sim.frame();
  // The frame of the shot has run: the hammer did not move in it.
  const float atShot = hammerAngle(sim);
  // Still clearly raised in the frame of the shot and at rest one frame later, so the fall is put
  // off by the shot, not lost.
  EXPECT_GT(atShot, 1.0f);
  sim.frame();
  EXPECT_LT(hammerAngle(sim), 0.01f);
}

TEST(RevolverTrigger, ThePanelsFireButtonPullsLikeATouch) {
  RevolverSim sim("1R");
  setChambers({{6, 1}});
  Object* trigger = sim.world().findObject("trigger");
  ASSERT_NE(trigger, nullptr);
  // The message goes straight to the object by name, with no touch and no picking. The 0.15 s that
  // follow cover the 0.09 s wait and the frame of the shot.
  trigger->sendMessage("onPointerDown");
  sim.advance(0.15f);
  EXPECT_EQ(stateOf(6), 2);
  trigger->sendMessage("onPointerUp");
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim", "triggeriddle"}));
}

TEST(RevolverHammer, ALetDownsWaitClearsCockEvenAfterCockingAgain) {
  RevolverSim sim("1R");
  guncontrol::metakid = 240;
  sim.cock();  // 180
  sim.cock();  // let down
  sim.advance(0.2f);
  sim.cock();  // cocked again: 120
  EXPECT_EQ(guncontrol::metakid, 120);
  // With the 0.2 s before it this makes 0.6 s since the let-down, more than its half second.
  // Cocking in between neither stops nor restarts that wait, so it clears the flag of the newer
  // cocking.
  sim.advance(0.4f);
  EXPECT_FALSE(backtriger::cock) << "the let-down's wait has run out";
  sim.shoot();
  EXPECT_EQ(guncontrol::metakid, 60) << "so the trigger turns the cylinder once more";
}

TEST(RevolverTrigger, ThePanelControlPullsAndLetsGoHalfASecondLater) {
  RevolverSim sim("1R");
  setChambers({{6, 1}});
  auto* trigger = sim.world().findObject("trigger")->get<trigerscript>();
  ASSERT_NE(trigger, nullptr);
  trigger->TrigerRevolverGUI();
  // The shot is out by 0.2 s but the blade has not gone back. The next 0.35 s bring the total to
  // 0.55 s, just past the half second at which the control lets go by itself.
  sim.advance(0.2f);
  EXPECT_EQ(stateOf(6), 2);
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim"}));
  sim.advance(0.35f);
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim", "triggeriddle"}));
}

TEST(RevolverTrigger, QuickPullsEachTurnAndEachFire) {
  RevolverSim sim("1R");
  setChambers({{6, 1}, {5, 1}});
  sim.pull();
  sim.pull();
  sim.advance(0.2f);
  // From the starting 60 the first pull turns to 360 and fires chamber 6, and the second turns to
  // 300 and fires chamber 5. A pull swallowed by the one before it would leave metakid at 360.
  EXPECT_EQ(guncontrol::metakid, 300);
  EXPECT_EQ(stateOf(6), 2);
  EXPECT_EQ(stateOf(5), 2);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), 2);
}

}  // namespace
}  // namespace gunsim::test
