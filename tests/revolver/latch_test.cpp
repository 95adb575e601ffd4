// [revolver] The cylinder latch, the drawn cylinder, the spin, the help prompt and the advert.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "classic/thegame.h"
#include "revolver/backtriger.h"
#include "revolver/chamber3d.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "tests/revolver/RevolverSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

int count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Positions are in degrees, 60 to a chamber, so 240 is chamber 4.
struct TurnCase {
  int from;
  int presses;  // latch presses: odd ends open
  int to;
};

class RevolverLatchTurns : public ::testing::TestWithParam<TurnCase> {};

// Opening takes off 60 but leaves 60 as it is, and closing adds 60. So 60 opened and closed ends
// at 120, one chamber on, while 240 opened gives 180.
TEST_P(RevolverLatchTurns, OpeningStepsBackWithoutWrappingAndClosingStepsOn) {
  RevolverSim sim("1R");
  guncontrol::metakid = GetParam().from;
  for (int i = 0; i < GetParam().presses; ++i) sim.latch();
  EXPECT_EQ(guncontrol::metakid, GetParam().to);
  // locktrig is true while the cylinder is open, which is after an odd number of presses.
  EXPECT_EQ(lockSC::locktrig, GetParam().presses % 2 == 1);
}

// From 420, opening gives 360 and closing there wraps to 60.
INSTANTIATE_TEST_SUITE_P(Cases, RevolverLatchTurns,
                         ::testing::Values(TurnCase{60, 1, 60}, TurnCase{240, 1, 180},
                                           TurnCase{60, 2, 120}, TurnCase{420, 2, 60}),
                         [](const auto& info) {
                           const TurnCase& c = info.param;
                           return caseName("From", c.from, "_", c.presses,
                                           c.presses == 1 ? "Press" : "Presses");
                         });

TEST(RevolverLatch, ClosingAt360TurnsTo60) {
  RevolverSim sim("1R");
  sim.latch();
  // The position is set while the cylinder is open, so the step back on opening cannot change it
  // before the close under test.
  guncontrol::metakid = 360;
  sim.latch();
  EXPECT_EQ(guncontrol::metakid, 60);
}

struct VariantCase {
  const char* model;
  std::vector<std::string> latchOnOpen;
  std::vector<std::string> latchOnClose;
  // False for 4R alone: its latch moves, but the swing animation does not start.
  bool swings;
};

class RevolverLatchVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(RevolverLatchVariants, EachLatchPlaysItsOwnStatesAndTheSwingFollowsTheFlag) {
  const VariantCase& c = GetParam();
  RevolverSim sim(c.model);
  const std::string latch = "Gun/Tip/Body/Latch", swing = "Gun/Tip/Body/Swing";
  // The records are emptied before each press, so each check sees only what that press played, and
  // nothing from the set-up.
  sim.clearRecords();
  sim.latch();
  // Twenty frames would show a swing state that is started again on each frame: the count would
  // then exceed 1.
  sim.frames(20);
  EXPECT_EQ(sim.statesPlayed(latch), c.latchOnOpen);
  EXPECT_EQ(count(sim.statesPlayed(swing), "chamberstart"), c.swings ? 1 : 0)
      << "played once, then left to run";
  EXPECT_EQ(sim.soundsPlayed("BurenceOtv"), 1);
  sim.clearRecords();
  sim.latch();
  sim.frames(20);
  EXPECT_EQ(sim.statesPlayed(latch), c.latchOnClose);
  EXPECT_EQ(count(sim.statesPlayed(swing), "chamberstart"), 0);
  // This line is logged on closing by the model that does not swing, and not by the others.
  EXPECT_EQ(sim.countLogged("false coltlock"), c.swings ? 0 : 1);
  EXPECT_EQ(sim.soundsPlayed("BurenceZat"), 1);
  EXPECT_FALSE(lockSC::locktrig);
}

INSTANTIATE_TEST_SUITE_P(
    Models, RevolverLatchVariants,
    ::testing::Values(VariantCase{"1R", {"lockrotate"}, {"lockrotatestop"}, true},
                      VariantCase{"2R", {"lockstart"}, {"lockstop"}, true},
                      VariantCase{"4R", {"lockstart"}, {"lockstop"}, false}),
    [](const auto& info) { return caseName(info.param.model); });

TEST(RevolverLatch, PressingTheOpenCylinderClosesItWithoutTheLatch) {
  RevolverSim sim("2R");
  sim.latch();
  sim.clearRecords();
  // Set after opening, so the close has a known start: 180 plus 60 is 240, the same step on as
  // with the latch.
  guncontrol::metakid = 180;
  sim.tap("Cylinder");
  EXPECT_FALSE(lockSC::locktrig);
  EXPECT_EQ(guncontrol::metakid, 240);
  // This way of closing has a sound of its own, and the latch's closing sound must stay silent.
  EXPECT_EQ(sim.soundsPlayed("CylinderZat"), 1);
  EXPECT_EQ(sim.soundsPlayed("BurenceZat"), 0);
  EXPECT_TRUE(sim.statesPlayed("Gun/Tip/Body/Latch").empty()) << "the latch stays open";
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/Swing"), (std::vector<std::string>{"chamberstop"}));
}

TEST(RevolverCylinder, TheDrawnCylinderAndTheFlatViewTurnTowardThePosition) {
  RevolverSim sim("1R");
  guncontrol::metakid = 240;  // chamber 4, drawn at 180°
  // Both views ease toward the position, so they need many frames before the angle can be
  // compared. The drawn angle is the position less 60: the drum turns about x and the flat view
  // about z.
  sim.frames(120);
  Quat drum = sim.at("Gun/Tip/Body/Swing/Cylinder").transform().rotation();
  Quat face = sim.at("CylinderFace").transform().rotation();
  EXPECT_LT(angleBetween(drum, Quat::axisAngle({1, 0, 0}, 180)), 0.5f);
  EXPECT_LT(angleBetween(face, Quat::axisAngle({0, 0, 1}, 180)), 0.5f);
  // One frame covers a fifth of the way on a fresh cylinder.
  guncontrol::metakid = 300;
  sim.frame();
  drum = sim.at("Gun/Tip/Body/Swing/Cylinder").transform().rotation();
  // The new target is 300 less 60, or 240 degrees, which is 60 away from 180. A fifth of that is
  // 12.
  EXPECT_NEAR(angleBetween(drum, Quat::axisAngle({1, 0, 0}, 180)), 12.0f, 0.2f);
  // A press on the flat view stops it following; another sets it going again.
  sim.tap("CylinderFace");
  face = sim.at("CylinderFace").transform().rotation();
  guncontrol::metakid = 60;
  sim.frames(30);
  // The position has moved to 60, but the paused view must keep the angle it had at the press.
  EXPECT_LT(angleBetween(sim.at("CylinderFace").transform().rotation(), face), 0.01f);
  sim.tap("CylinderFace");
  sim.frames(60);
  face = sim.at("CylinderFace").transform().rotation();
  // At position 60 the drawn angle is 0, so the view ends unrotated.
  EXPECT_LT(angleBetween(face, Quat{}), 0.5f);
}

// ---- Spin ---------------------------------------------------------------------------------------

struct SpinRun {
  // Counted as changes of metakid between frames, so two steps within one frame would count as
  // one.
  int steps = 0;
  int start = 0;
  int end = 0;
};

SpinRun spin(RevolverSim& sim, bool hammerBack) {
  if (hammerBack) sim.cock();
  SpinRun r;
  // Read after cocking, because cocking itself turns the cylinder by one chamber.
  r.start = guncontrol::metakid;
  int last = r.start;
  sim.press("Cylinder");
  // The cap of 400 frames makes a spin that never ends fail its checks instead of hanging the run.
  for (int i = 0; i < 400 && chamber3d::spinTap; ++i) {
    if (guncontrol::metakid != last) ++r.steps;
    last = guncontrol::metakid;
    sim.frame();
  }
  // The loop looks before it runs a frame, so a step taken in the last frame is still uncounted
  // when it ends.
  if (guncontrol::metakid != last) ++r.steps;
  r.end = guncontrol::metakid;
  return r;
}

class RevolverSpin : public ::testing::TestWithParam<bool> {};

// On six chambers a spin comes back to its start only after a multiple of six steps. The ranges
// avoid those: 19 to 23 lies between 18 and 24, and 31 to 35 between 30 and 36. Changing either
// range can break this.
TEST_P(RevolverSpin, NeverEndsOnItsStartingChamberOnSixChambers) {
  const bool hammerBack = GetParam();
  std::vector<int> counts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    RevolverSim sim("1R", seed);
    SpinRun r = spin(sim, hammerBack);
    EXPECT_NE(r.end, r.start) << "seed " << seed;
    if (hammerBack) {
      EXPECT_GE(r.steps, 31);
      EXPECT_LE(r.steps, 35);
      EXPECT_EQ(sim.soundsPlayed("Spin2"), r.steps) << "a click on every step";
    } else {
      EXPECT_GE(r.steps, 19);
      EXPECT_LE(r.steps, 23);
      EXPECT_LT(sim.soundsPlayed("Spin1"), r.steps) << "the ratchet plays only when silent";
    }
    // The spin must leave rotateFloat at 0.3, or the next one would begin from a changed value.
    EXPECT_FLOAT_EQ(chamber3d::rotateFloat, 0.3f);
    counts.push_back(r.steps);
  }
  // Five lengths are possible in each range, and twelve seeds must give at least three of them, so
  // a fixed length fails.
  EXPECT_GT(std::set<int>(counts.begin(), counts.end()).size(), 2u) << "the length is drawn";
}

INSTANTIATE_TEST_SUITE_P(HammerBackOrDown, RevolverSpin, ::testing::Bool(),
                         eitherName("HammerBack", "HammerDown"));

TEST(RevolverSpin, EachRatchetStartGivesAVibrationPulse) {
  RevolverSim sim("1R");
  _gameControl::vibrate = true;
  spin(sim, false);
  EXPECT_EQ(sim.host().count("Vibrate"), sim.soundsPlayed("Spin1"));
  EXPECT_EQ(sim.countLogged("vibCH2"), sim.soundsPlayed("Spin1"));
  // An assertion that ends the test, since back() on an empty list is undefined.
  ASSERT_FALSE(sim.host().calls().empty());
  EXPECT_EQ(sim.host().calls().back().args, (std::vector<std::string>{"2"}));
}

struct StopCase {
  const char* what;
  // True for the trigger alone, as its turn comes after the tap has returned; whatever the other
  // presses do at once is already in the position read then.
  bool turnsLater;  // the trigger turns the cylinder 0.09 s after its press
};

class RevolverSpinStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RevolverSpinStops, APressDuringASpinStopsItAtItsNextStep) {
  RevolverSim sim("1R");
  sim.tap("Cylinder");
  sim.advance(0.3f);
  // Makes sure the spin is still running, or the press would have nothing to stop.
  ASSERT_TRUE(chamber3d::spinTap);
  sim.tap(GetParam().what);
  EXPECT_FALSE(chamber3d::spinTap);
  const int reached = guncontrol::metakid;
  sim.advance(0.5f);
  // For the trigger the expected position is one chamber back: 240 gives 180, and 60 wraps to 360.
  // For the others it is the position already reached.
  const int expected = !GetParam().turnsLater ? reached : reached > 60 ? reached - 60 : 360;
  EXPECT_EQ(guncontrol::metakid, expected) << "the spin takes no further step";
}

INSTANTIATE_TEST_SUITE_P(Presses, RevolverSpinStops,
                         ::testing::Values(StopCase{"Cylinder", false}, StopCase{"trigger", true},
                                           StopCase{"Hammer", false}),
                         [](const auto& info) { return caseName(info.param.what); });

// ---- Help prompt --------------------------------------------------------------------------------

int prompts(const Sim& sim) {
  int n = 0;
  // Counts the prompts ever spawned, including those already removed, so a second one cannot go
  // unnoticed.
  for (auto& s : sim.spawned())
    if (s == "HelpMe(Clone)") ++n;
  return n;
}

// The latch presses go in turn: open, load, close, open. The prompt belongs to the second opening,
// the first with a cartridge in the cylinder.
TEST(RevolverHelp, ShownHalfASecondAfterOpeningALoadedCylinderOncePerRevolver) {
  RevolverSim sim("1R");
  sim.latch();
  sim.loadOne();
  sim.latch();
  EXPECT_EQ(prompts(sim), 0) << "nothing was loaded at the first opening";
  sim.latch();
  sim.advance(0.45f);
  EXPECT_EQ(prompts(sim), 0);
  sim.advance(0.1f);
  ASSERT_EQ(prompts(sim), 1);
  Object* prompt = sim.world().findObject("HelpMe(Clone)");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->parent(), sim.world().findObject("EmptObj"));
  Vec3 at = prompt->transform().position();
  // The prompt's world position is compared with the anchor's local one, in x and y only.
  Vec3 anchor = sim.at("EmptObj").transform().localPosition();
  EXPECT_NEAR(at.x, anchor.x, 1e-4);
  EXPECT_NEAR(at.y, anchor.y, 1e-4);
  sim.advance(2.0f);
  EXPECT_EQ(sim.world().findObject("HelpMe(Clone)"), nullptr) << "gone after two seconds";
  // The cylinder is still open from before, so the first press closes it and the second opens it
  // again, loaded.
  sim.latch();
  sim.latch();
  sim.advance(1.0f);
  EXPECT_EQ(prompts(sim), 1) << "once per revolver";
  sim.swapTo("2R");
  sim.latch();
  sim.loadOne();
  sim.latch();
  sim.latch();
  sim.advance(0.6f);
  EXPECT_EQ(prompts(sim), 2) << "the next revolver shows it again";
}

TEST(RevolverHelp, ClosingWithinHalfASecondCancelsIt) {
  RevolverSim sim("1R");
  sim.latch();
  sim.loadOne();
  sim.latch();
  sim.latch();
  sim.advance(0.2f);
  // This closes the cylinder 0.2 s into the wait of half a second; the second that follows is long
  // enough for a prompt that was not cancelled to appear.
  sim.latch();
  sim.advance(1.0f);
  EXPECT_EQ(prompts(sim), 0);
}

TEST(RevolverHelp, NeverShownOnceCasesWereEjectedInThisRun) {
  RevolverSim sim("1R");
  sim.latch();
  sim.loadOne();
  sim.tap("Ejector");
  sim.advance(1.5f);
  // Ejecting sets runonce, and the swap to another revolver below does not clear it. This
  // outweighs the rule that each revolver shows the prompt once.
  EXPECT_TRUE(thegame::runonce);
  sim.loadOne();
  sim.latch();
  sim.swapTo("2R");
  sim.latch();
  sim.loadOne();
  sim.latch();
  sim.latch();
  sim.advance(1.0f);
  EXPECT_EQ(prompts(sim), 0);
}

// ---- Advert -------------------------------------------------------------------------------------

class RevolverAdvert : public ::testing::TestWithParam<bool> {};

TEST_P(RevolverAdvert, ComesOnTheOpeningAfterTheThirteenthShotWithFiveOpenings) {
  const bool pro = GetParam();
  RevolverSim sim("1R");
  _gameControl::PROversion = pro;
  // Starting at 11 leaves two shots to reach thirteen, so the test needs only two cartridges.
  lockSC::BULLETSFORCOM = 11;  // fired earlier in the run
  sim.latch();
  sim.loadOne();  // chamber 2
  sim.loadOne();  // chamber 3
  sim.latch();    // 240
  // Each round opens and closes: 240 to 180 and back to 240. With the first opening that makes
  // four, and the position is unchanged for the shot.
  for (int i = 0; i < 3; ++i) {
    sim.latch();
    sim.latch();
  }
  sim.shoot();  // back to chamber 3: the twelfth shot
  EXPECT_EQ(lockSC::BULLETSFORCOM, 12);
  // Five openings but only twelve shots, so the advert must not come yet. This one steps from 180
  // to 120.
  sim.latch();  // the fifth opening
  EXPECT_EQ(lockSC::reklama, 5);
  EXPECT_EQ(sim.countLogged("REKLAMA @ BURE"), 0);
  // Closing brings the position from 120 to 180, so the next pull turns to 120 and fires chamber
  // 2.
  sim.latch();
  sim.shoot();  // chamber 2: the thirteenth
  EXPECT_EQ(sim.host().count("reklama_Home_NoAdmob"), 0) << "only on an opening";
  sim.latch();
  EXPECT_EQ(sim.countLogged("REKLAMA @ BURE"), 1);
  // The pro version still logs the line and clears both counters, but makes no call to the host.
  EXPECT_EQ(sim.host().count("reklama_Home_NoAdmob"), pro ? 0 : 1);
  if (!pro) {
    EXPECT_EQ(sim.host().calls().back().args, (std::vector<std::string>{""}));
  }
  // Both counters start over, so the next advert needs a full set of shots and openings again.
  EXPECT_EQ(lockSC::reklama, 0);
  EXPECT_EQ(lockSC::BULLETSFORCOM, 0);
}

INSTANTIATE_TEST_SUITE_P(FreeAndPro, RevolverAdvert, ::testing::Bool(), eitherName("Pro", "Free"));

}  // namespace
}  // namespace gunsim::test
