// [revolver] Chambers: loading one cartridge at a time, firing, the moon clip, the refill of
// unlimited ammunition, ejection, and chamber numbers that name no chamber.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pistol/shakeRotate.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "services/_gplay.h"
#include "tests/revolver/RevolverSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

// Works a simulated revolver through taps and elapsed time, then compares chamber records,
// counters, sprites, sounds and log lines with what each move should leave. A record is 0 for
// empty, 1 for live and 2 for fired, and the position metakid stands at 60 times the chamber
// number. Loading and closing step the position up by 60, while a double-action pull steps it
// back. Records and counters are static and a new revolver empties the records, so a test builds
// its sim before setting any by hand. The log filter keeps only the lines about chambers, in the
// order they were logged.
std::vector<std::string> chamberLines(const Sim& sim) {
  std::vector<std::string> out;
  for (auto& l : sim.log())
    if (l.text.find("metak +") != std::string::npos || l.text == " ++" || l.text == "0 !?")
      out.push_back(l.text);
  return out;
}

TEST(RevolverChambers, FirstLoadsOfASixShooterOpenedAt60GoRoundFromChamberTwo) {
  RevolverSim sim("1R");
  EXPECT_EQ(guncontrol::metakid, 60);
  sim.latch();
  ASSERT_TRUE(lockSC::locktrig);
  EXPECT_EQ(guncontrol::metakid, 60);
  // A load steps on before it fills: from 60 the first cartridge goes in at 120, chamber 2. The
  // sixth load starts at 360 and wraps to 60, chamber 1.
  const int expected[] = {2, 3, 4, 5, 6, 1};
  for (int i = 0; i < 6; ++i) {
    sim.loadOne();
    const int k = expected[i];
    EXPECT_EQ(guncontrol::metakid, 60 * k) << "load " << i + 1;
    EXPECT_EQ(stateOf(k), 1) << "chamber " << k;
    EXPECT_TRUE(sim.shown(slot(k, "metak")));
    EXPECT_TRUE(sim.shown(slot(k, "shell")));
    EXPECT_FALSE(sim.shown(slot(k, "buletUsed")));
    // Loading by hand leaves this tint of 100 per channel; a fired chamber turns gray and the
    // unlimited refill leaves white, so the tint tells the three apart.
    EXPECT_EQ(sim.tint(slot(k, "metak")), (Color{100, 100, 100, 1}));
    EXPECT_EQ(sim.counter(), std::to_string(i + 1) + "/6");
  }
  EXPECT_EQ(sim.soundsPlayed("Puni"), 6);
  EXPECT_EQ(guncontrol::metakint, 6);
}

struct SkipCase {
  const char* model;
  std::vector<int> occupied;
  int position;  // before the load's forward step
  int loads;     // the chamber that gets the cartridge
  // Expected in log order, which is not always the order of the search: from 300 with 6 and 1
  // occupied, the search meets 6 first, yet the line of chamber 1 comes first.
  std::vector<std::string> lines;
};

class RevolverLoadSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(RevolverLoadSkips, ALoadGoesOnToTheNextEmptyChamber) {
  const SkipCase& c = GetParam();
  RevolverSim sim(c.model);
  sim.latch();
  for (int k : c.occupied) setChambers({{k, 1}});
  guncontrol::metakid = c.position;
  sim.loadOne();
  EXPECT_EQ(guncontrol::metakid, 60 * c.loads);
  for (int k = 1; k <= 6; ++k) {
    bool wasOccupied = std::find(c.occupied.begin(), c.occupied.end(), k) != c.occupied.end();
    // The conditional binds looser than ||, so 1 is expected for the chambers occupied before and
    // for the newly loaded one, and 0 for the rest.
    EXPECT_EQ(stateOf(k), wasOccupied || k == c.loads ? 1 : 0) << "chamber " << k;
  }
  EXPECT_EQ(chamberLines(sim), c.lines);
  EXPECT_EQ(sim.soundsPlayed("Puni"), 1);
}

// Traced for the second case: 300 steps to 360, chamber 6, taken; then to 60, chamber 1, taken;
// then to 120, where chamber 2 is empty and gets the cartridge.
INSTANTIATE_TEST_SUITE_P(Cases, RevolverLoadSkips,
                         ::testing::Values(
                             // Chamber 3 writes no line.
                             SkipCase{"1R", {2, 3}, 60, 4, {"2 metak ++"}},
                             SkipCase{"1R", {6, 1}, 300, 2, {"1 metak ++", "6 metak +reset+"}},
                             SkipCase{"3R", {1}, 300, 2, {"1 metak ++"}},
                             // Five chambers: after chamber 5 comes 360, which is chamber 1.
                             SkipCase{"3R", {5}, 240, 1, {" ++", "5 metak ++"}}),
                         [](const auto& info) {
                           // gtest needs a distinct name for each case; the two 3R cases differ in
                           // position and in the chamber loaded.
                           const SkipCase& c = info.param;
                           return caseName(c.model, "_From", c.position, "_Loads", c.loads);
                         });

TEST(RevolverChambers, AFullCylinderLoadsNothing) {
  RevolverSim sim("1R");
  sim.latch();
  // As after the unlimited-ammunition refill, which metakint does not count.
  setChambers({{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 2}, {6, 1}});
  // The forward step stands even when nothing goes in, so the position ends at 240, not 180. Fired
  // cases in chambers 2 and 5 block a load just as live cartridges do.
  guncontrol::metakid = 180;
  sim.loadOne();
  const int expected[] = {1, 2, 1, 1, 2, 1};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(stateOf(k), expected[k - 1]) << "chamber " << k;
  EXPECT_EQ(sim.soundsPlayed("Puni"), 0);
  // Only state 1 is counted: four of the six chambers are live.
  EXPECT_EQ(guncontrol::brojac, 4);
  EXPECT_EQ(guncontrol::metakint, 0);
  EXPECT_EQ(guncontrol::metakid, 240) << "the search ends where it began";
}

// A fired case (2) and an empty chamber (0) both fail to fire, but each has its own click.
struct ClickCase {
  int state;
  const char* sound;
};

class RevolverDryClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(RevolverDryClick, ClicksAndShakesWithoutCounting) {
  RevolverSim sim("1R");
  // The live cartridge in chamber 2 puts the count at 1, so a click that wrongly took one off
  // would show as 0.
  setChambers({{6, GetParam().state}, {2, 1}});
  _gplay::ukupnometkova = 40;
  // Double action from 60 reaches chamber 6.
  sim.pull();
  // The shake is sampled twice: 0.1 s after the pull it is on, and by 0.25 s it has settled back.
  sim.advance(0.1f);
  EXPECT_EQ(guncontrol::metakid, 360);
  EXPECT_EQ(shakeRotate::rotate, 1);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.15f);
  sim.advance(0.15f);
  EXPECT_EQ(shakeRotate::rotate, 0);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.03f);
  EXPECT_EQ(sim.soundsPlayed(GetParam().sound), 1);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), 0);
  EXPECT_EQ(stateOf(6), GetParam().state);
  EXPECT_EQ(guncontrol::brojac, 1);
  EXPECT_EQ(_gplay::ukupnometkova, 40);
  EXPECT_EQ(lockSC::BULLETSFORCOM, 0);
  EXPECT_EQ(sim.counter(), "1/6");
}

INSTANTIATE_TEST_SUITE_P(Cases, RevolverDryClick,
                         ::testing::Values(ClickCase{2, "Corak"}, ClickCase{0, "CorakPrazni"}),
                         [](const auto& info) { return caseName(info.param.sound); });

// Closing steps the cylinder 60 forward and the double-action pull steps it 60 back, so the
// chamber just loaded is the one that fires. The totals start at 40 and 3 so that adding one
// differs from setting a fixed value.
TEST(RevolverChambers, ALiveShotCountsOnce) {
  RevolverSim sim("1R");
  _gplay::ukupnometkova = 40;
  lockSC::BULLETSFORCOM = 3;
  sim.latch();
  sim.loadOne();  // chamber 2
  sim.latch();    // closing turns on to 180
  EXPECT_EQ(guncontrol::metakid, 180);
  sim.shoot();  // double action back to chamber 2
  EXPECT_EQ(guncontrol::metakid, 120);
  EXPECT_EQ(stateOf(2), 2);
  EXPECT_EQ(guncontrol::brojac, 0);
  EXPECT_EQ(_gplay::ukupnometkova, 41);
  EXPECT_EQ(lockSC::BULLETSFORCOM, 4);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), 1);
  EXPECT_EQ(sim.tint(slot(2, "metak")), Color::gray());
  EXPECT_TRUE(sim.shown(slot(2, "buletUsed")));
  EXPECT_EQ(sim.counter(), "0/6");
  EXPECT_FALSE(guncontrol::fireend) << "cleared by the flash in the frame of the shot";
}

TEST(RevolverChambers, OnFiveChambersPosition360IsChamberOneAndBecomes60) {
  RevolverSim sim("3R");
  setChambers({{1, 1}});
  // Cocked by hand with the cylinder open, then closed at 300: the trigger does not turn it.
  sim.latch();
  guncontrol::metakid = 300;
  sim.cock();
  sim.latch();
  // Closing leaves 360 as it is; it is the shot that brings it to 60.
  EXPECT_EQ(guncontrol::metakid, 360);
  sim.shoot();
  EXPECT_EQ(stateOf(1), 2);
  EXPECT_EQ(guncontrol::metakid, 60);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), 1);
  EXPECT_EQ(chamberLines(sim), (std::vector<std::string>{" ++"}));
}

class RevolverUnlimitedAmmo : public ::testing::TestWithParam<bool> {};

TEST_P(RevolverUnlimitedAmmo, TheCylinderRefillsOneSecondAfterItsLastLiveShot) {
  const bool unlimited = GetParam();
  RevolverSim sim("1R");
  _gameControl::ammo = unlimited;
  sim.latch();
  sim.loadOne();  // chamber 2
  sim.latch();
  sim.pull();
  // The frame of the shot.
  while (stateOf(2) != 2) sim.frame();
  // The second is measured from the frame that fired, not from the pull, because the trigger acts
  // on its request some frames later.
  const double shot = sim.time();
  sim.shoot();  // chamber 1, empty: a click while the refill waits
  EXPECT_EQ(sim.soundsPlayed("CorakPrazni"), 1);
  // The click has already used part of the second, so only the remainder up to 0.95 s is run. The
  // next 0.1 s reaches 1.05 s, which puts the refill between the two checks.
  sim.advance(static_cast<float>(shot + 0.95 - sim.time()));
  EXPECT_EQ(stateOf(2), 2) << "not yet";
  sim.advance(0.1f);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(stateOf(k), unlimited ? 1 : (k == 2 ? 2 : 0)) << "chamber " << k;
    EXPECT_EQ(sim.shown(slot(k, "metak")), unlimited || k == 2);
    EXPECT_EQ(sim.shown(slot(k, "buletUsed")), !unlimited && k == 2);
  }
  if (unlimited) {
    EXPECT_EQ(sim.tint(slot(2, "metak")), Color::white());
  }
  EXPECT_EQ(sim.counter(), unlimited ? "6/6" : "0/6");
  // The first sound is the hand load; the refill adds one for the whole cylinder, not one per
  // chamber.
  EXPECT_EQ(sim.soundsPlayed("Puni"), unlimited ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, RevolverUnlimitedAmmo, ::testing::Bool(),
                         eitherName("Unlimited", "Limited"));

// Count and chambers change at different times: the counter reads full at the tap, while the
// records are still 0 and fill about a second later. The sixth record is set too, though metakint
// stays at 5.
TEST(RevolverChambers, AMoonClipOnAFiveShooterFillsAllSixRecords) {
  RevolverSim sim("5R");
  sim.latch();
  sim.tap("Clip");
  EXPECT_EQ(sim.counter(), "5/5") << "the count is set when the request is taken";
  EXPECT_EQ(stateOf(1), 0);
  sim.advance(1.05f);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(stateOf(k), 1) << "chamber " << k;
    EXPECT_TRUE(sim.shown(slot(k, "metak")));
  }
  EXPECT_EQ(guncontrol::metakint, 5);
}

TEST(RevolverChambers, EjectionClearsTheCounterAtOnceAndTheChambersOneByOne) {
  // 100 frames a second, so the 0.07 s steps land on frames.
  RevolverSim sim("1R", 1, 0.01f);
  setChambers({{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 2}});
  // Setting the records does not show the cartridges, so they are shown here; a hidden one would
  // be timed as ejected in the first frame.
  for (int k = 1; k <= 6; ++k) sim.at(slot(k, "metak")).require<SpriteRenderer>("").setShown(true);
  sim.latch();
  // Pressed and released separately, so the counter can be read before the button comes up.
  sim.press("Ejector");
  const double pressed = sim.time();
  EXPECT_EQ(sim.counter(), "0/6") << "in the frame of the press";
  sim.release();

  // Seconds from the press to each chamber's hiding, indexed by chamber number; 0 means not hidden
  // yet, and index 0 is unused.
  double hidden[7] = {};
  double statesCleared = 0;
  while (sim.time() < pressed + 1.6) {
    sim.frame();
    for (int k = 1; k <= 6; ++k)
      if (hidden[k] == 0 && !sim.shown(slot(k, "metak"))) hidden[k] = sim.time() - pressed;
    if (statesCleared == 0 && stateOf(1) == 0) {
      statesCleared = sim.time() - pressed;
      EXPECT_EQ(stateOf(6), 0);
    }
    // As long as the records stand, the last cartridge must still be visible.
    if (stateOf(1) != 0) {
      EXPECT_TRUE(sim.shown(slot(6, "metak"))) << "chamber 6 goes last";
    }
  }
  for (int k = 1; k <= 6; ++k) {
    // Chamber 1 goes at 1.07 s and chamber 6 at 1.42 s; the tolerance is one and a half frames of
    // 0.01 s.
    EXPECT_NEAR(hidden[k], 1.0 + 0.07 * k, 0.015) << "chamber " << k;
  }
  EXPECT_NEAR(statesCleared, hidden[6], 1e-9) << "the states go with the last step";
  EXPECT_EQ(sim.soundsPlayed("Prazni"), 6) << "live cartridges and fired cases alike";
  EXPECT_EQ(sim.store().getInt("runonceS"), 1);
  EXPECT_EQ(guncontrol::metakint, 0);
}

TEST(RevolverChambers, ANewRevolverStartsEmptyWhereTheOldOneLeftOff) {
  RevolverSim sim("1R");
  sim.latch();
  sim.loadOne();
  sim.loadOne();
  EXPECT_EQ(sim.counter(), "2/6");
  // Two loads have moved the position from 60 to 180, and the swap empties the chambers without
  // touching it.
  sim.swapTo("3R");
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(stateOf(k), 0);
    EXPECT_FALSE(sim.shown(slot(k, "metak")));
    EXPECT_FALSE(sim.shown(slot(k, "shell")));
  }
  EXPECT_EQ(sim.counter(), "0/5");
  EXPECT_EQ(guncontrol::metakid, 180) << "the position carries over";
}

// Every model keeps six chamber records; another number is an error that names it, where it
// once read chamber 6.
TEST(RevolverChambers, ARecordOutsideOneToSixIsAnErrorNamingIt) {
  RevolverSim sim("1R");
  setChambers({{6, 2}});
  // 0 and 7 lie just outside the range; 60 is what a position gives when it is passed without
  // being divided by 60.
  for (int k : {0, 7, -1, 60}) {
    SCOPED_TRACE(k);
    try {
      guncontrol::bulletState(k);
      ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("chamber " + std::to_string(k)));
    }
  }
}

// A model with fewer chambers than the position names (the position carries over from the last
// revolver): the pull logs an error with the chamber and fires nothing.
TEST(RevolverChambers, APullBeyondTheCylindersChambersIsAnErrorAndFiresNothing) {
  RevolverSim sim("1R");
  // The limit is lowered both in the gun's own field and in the static value, so the two agree on
  // four chambers.
  sim.gun().require<guncontrol>("guncontrol").bulletnumberInt = 4;
  guncontrol::bulletnumber = 4;
  guncontrol::metakid = 300;
  // Chamber 5 is live, so a pull that did fire would change its record, the count and the total.
  setChambers({{5, 1}});
  _gplay::ukupnometkova = 40;
  sim.shoot();
  // Stops the test here if there is no error, since the next line reads the first one.
  ASSERT_EQ(sim.errors().size(), 1u);
  EXPECT_THAT(sim.errors()[0], ::testing::HasSubstr("chamber 5"));
  EXPECT_EQ(stateOf(5), 1);
  EXPECT_EQ(guncontrol::brojac, 1);
  EXPECT_EQ(_gplay::ukupnometkova, 40);
  EXPECT_EQ(
      sim.soundsPlayed("Pucanj") + sim.soundsPlayed("Corak") + sim.soundsPlayed("CorakPrazni"), 0);
  // A double-action turn would have left 240, chamber 4; the refused pull leaves the cylinder
  // where it was.
  EXPECT_EQ(guncontrol::metakid, 300);
}

}  // namespace
}  // namespace gunsim::test
