// [revolver] Shot effects: the flash sequence, the recoil, the flashlight and vibration, and the
// per-frame order that lets every reader of the shot event see it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "tests/revolver/RevolverSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

const std::string kMuzzle = "Gun/Tip/Body/Muzzle";

// Smoke starts when a flash sequence ends, so this counts finished sequences. Right after a shot
// it is still 0.
int flashes(const Sim& sim) {
  int n = 0;
  for (auto& s : sim.statesPlayed(kMuzzle + "/Smoke"))
    if (s == "smokestart") ++n;
  return n;
}
int recoils(const Sim& sim) {
  int n = 0;
  for (auto& s : sim.statesPlayed("Gun/Tip/Body"))
    if (s == "gunshake") ++n;
  return n;
}

TEST(RevolverEffects, ThePerFrameOrderIsGuncontrolBacktrigerGunshakeGunflash) {
  const char* order[] = {"guncontrol", "backtriger", "gunshake", "gunflash"};
  // Comparing each neighbour with the next is enough, since a chain of smaller orders fixes the
  // order of all four.
  for (int i = 1; i < 4; ++i) {
    const ClassInfo* before = Registry::find(order[i - 1]);
    const ClassInfo* after = Registry::find(order[i]);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_LT(before->order, after->order) << order[i - 1] << " before " << order[i];
  }
  EXPECT_LT(Registry::find("guncontrol")->order, Registry::find("count")->order)
      << "the counter shows this frame's count";
}

struct PullCase {
  const char* name;
  std::function<void(RevolverSim&)> setUp;
  // One number serves for flashes, recoils and shot sounds alike: 1 for a live shot, 0 otherwise.
  int effects;
};

class RevolverShotEffects : public ::testing::TestWithParam<PullCase> {};

// A fresh 1R stands at 60 and a pull turns it back to 360, so chamber 6 is the one under the
// hammer when the shot is due. That is why the cases fill chamber 6.
TEST_P(RevolverShotEffects, OneFlashAndOneRecoilPerLiveShotAndNoneOtherwise) {
  RevolverSim sim("1R");
  GetParam().setUp(sim);
  sim.shoot();
  // Half a second covers the 0.09 s before the shot, the 0.12 s flash and the return from gunshake
  // to iddlegun.
  sim.advance(0.5f);
  EXPECT_EQ(flashes(sim), GetParam().effects);
  EXPECT_EQ(recoils(sim), GetParam().effects);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), GetParam().effects);
  // The shot event must not stay raised, whether or not a shot was fired, or its readers would act
  // on it again.
  EXPECT_FALSE(guncontrol::fireend);
  if (GetParam().effects) {
    EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body"), (std::vector<std::string>{"gunshake", "iddlegun"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RevolverShotEffects,
                         ::testing::Values(PullCase{"LiveCartridge",
                                                    [](RevolverSim&) {
                                                      setChambers({{6, 1}});
                                                    },
                                                    1},
                                           PullCase{"FiredCase",
                                                    [](RevolverSim&) {
                                                      // State 2 is a fired case and state 1 a live
                                                      // cartridge; an empty chamber is 0.
                                                      setChambers({{6, 2}});
                                                    },
                                                    0},
                                           PullCase{"EmptyChamber", [](RevolverSim&) {}, 0},
                                           PullCase{"CylinderOpen",
                                                    [](RevolverSim& sim) {
                                                      // With the cylinder open the pull does not turn it,
                                                      // so it stays at chamber 1; had it turned, it would
                                                      // reach 6. Both are live, so a shot from either
                                                      // would be noticed.
                                                      setChambers({{1, 1}, {6, 1}});
                                                      sim.latch();
                                                    },
                                                    0}),
                         ByName());

// Which of the three flash sprites are shown, as "2", "o", "1" in that order, "-" for none.
std::string flashShown(RevolverSim& sim) {
  std::string s;
  if (sim.shown(kMuzzle + "/Flash2")) s += "2";
  if (sim.shown(kMuzzle)) s += "o";
  if (sim.shown(kMuzzle + "/Flash1")) s += "1";
  // The dash keeps dark frames visible in the timeline, so the gaps between the sprites are
  // checked too.
  return s.empty() ? "-" : s;
}

TEST(RevolverEffects, TheFlashBlinksThreeSpritesOver120msThenSmokes) {
  // Frames of 0.01 s make each timeline entry stand for 10 ms.
  RevolverSim sim("1R", 1, 0.01f);
  setChambers({{6, 1}});
  sim.pull();
  while (stateOf(6) != 2) sim.frame();
  // The sequence started in the frame just run.
  std::string timeline = flashShown(sim);
  // Thirteen more frames make fourteen entries: two of Flash2, three dark, three of the muzzle
  // sprite, four of Flash1, which is 12 frames or 120 ms, and then two dark ones to show that
  // nothing comes back.
  for (int i = 0; i < 13; ++i) {
    sim.frame();
    timeline += " " + flashShown(sim);
  }
  EXPECT_EQ(timeline, "2 2 - - - o o o 1 1 1 1 - -");
  EXPECT_EQ(flashes(sim), 1);
}

TEST(RevolverEffects, TwoCloseShotsRunTwoOverlappingSequences) {
  RevolverSim sim("1R", 1, 0.01f);
  setChambers({{6, 1}, {5, 1}});
  sim.pull();
  // A pull takes two frames by itself, so four more put the presses six frames apart. The second
  // sequence then starts halfway through the first.
  sim.frames(4);
  sim.pull();  // six frames, 0.06 s, after the first
  while (stateOf(6) != 2) sim.frame();
  std::string timeline = flashShown(sim);
  // The second sequence is the first moved on by six entries. Its Flash2 falls on entries 6 and 7,
  // where the first still shows the muzzle sprite, giving 2o; its muzzle sprite starts on entry
  // 11, the last of the first sequence's Flash1, giving o1.
  for (int i = 0; i < 18; ++i) {
    sim.frame();
    timeline += " " + flashShown(sim);
  }
  // Each sequence shows and hides its sprites on its own schedule.
  EXPECT_EQ(timeline, "2 2 - - - o 2o 2o 1 1 1 o1 o o 1 1 1 1 -");
  EXPECT_EQ(flashes(sim), 2);
  EXPECT_EQ(recoils(sim), 2);
}

TEST(RevolverEffects, ALiveShotFiresTheFlashlightAndVibratesAsSet) {
  RevolverSim sim("1R");
  sim.flashlightOn();
  _gameControl::vibrate = true;
  // The first pull reaches the live chamber 6 and the second the fired case in chamber 5, so one
  // run covers both outcomes.
  setChambers({{6, 1}, {5, 2}});
  sim.advance(0.4f);  // the panel has checked the permission again
  EXPECT_EQ(sim.panel().FlashTurnedOn, 1);
  sim.shoot();
  EXPECT_EQ(sim.countLogged("Blic"), 1);
  EXPECT_EQ(sim.countLogged("vib1"), 1);
  EXPECT_EQ(sim.host().count("Flash"), 1);
  EXPECT_EQ(sim.host().count("Vibrate"), 1);
  sim.shoot();  // chamber 5: a fired case
  // The counts are still 1 after the second pull, so a fired case sets off neither call.
  EXPECT_EQ(sim.host().count("Flash"), 1);
  EXPECT_EQ(sim.host().count("Vibrate"), 1);
  for (auto& call : sim.host().calls()) {
    if (call.method == "Flash" || call.method == "Vibrate") {
      EXPECT_EQ(call.args, (std::vector<std::string>{""}));
    }
  }
}

TEST(RevolverEffects, WithoutThePermissionThePanelTurnsTheFlashlightOff) {
  RevolverSim sim("1R");
  // Only the panel's flag is set here, without the sim's flashlightOn. The panel's next check
  // clears the flag within the 0.4 s below, so the shot finds the flashlight off.
  sim.panel().FlashTurnedOn = 1;
  setChambers({{6, 1}});
  sim.advance(0.4f);
  sim.shoot();
  EXPECT_EQ(sim.host().count("Flash"), 0);
  EXPECT_EQ(sim.countLogged("Blic"), 0);
}

TEST(RevolverEffects, AFailingHostCallEndsTheShotsEffectsButKeepsTheShot) {
  RevolverSim sim("1R");
  sim.flashlightOn();
  _gameControl::vibrate = true;
  // The failing call sits in the middle of the shot's work. The chamber, the sound and the shot
  // event come before it and must hold; the vibration comes after it and is lost.
  sim.host().fail("Flash");
  setChambers({{6, 1}});
  sim.advance(0.4f);
  sim.shoot();
  EXPECT_EQ(stateOf(6), 2);
  EXPECT_EQ(guncontrol::brojac, 0);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), 1);
  EXPECT_EQ(sim.countLogged("vib1"), 0) << "the vibration after it is not reached";
  // The failure is recorded once as an error and does not stop the simulation, which runs on
  // below.
  EXPECT_EQ(sim.errors().size(), 1u);
  EXPECT_EQ(flashes(sim), 0) << "no flash yet: it comes at the end of its sequence";
  sim.advance(0.3f);
  EXPECT_EQ(flashes(sim), 1) << "the shot event was raised before the call";
}

}  // namespace
}  // namespace gunsim::test
