// [pistol] Burst fire: the slide cycle repeated at the burst interval while the trigger is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "tests/pistol/PistolTestSupport.h"

namespace gunsim::test {
namespace {

// Handgun 3 has a burst position on its lever: safe, fire, burst.
void toBurst(PistolScreen& gun) {
  // The magazine goes in first, then two lever messages step from safe through fire to burst. One
  // lever message alone would stop at fire.
  gun.send("magUp");
  gun.send("kocnicaMode");
  gun.send("kocnicaMode");
}

TEST(PistolBurst, FiveCartridgesGiveFiveShotsAndLockTheSlide) {
  Sim sim;
  PistolScreen gun(sim, "3");
  toBurst(gun);
  // The cartridge count is static and magUp has just filled it, so the five must be set after
  // toBurst.
  Control::brojmetkova = 5;
  sim.frame();
  Control& pistol = gun.pistol();
  const long f0 = sim.frameCount();
  sim.press("okidac");
  sim.advance(1.5f);

  std::vector<long> expected;
  // Each interval rounds up to whole frames, and 0.15 s is 9 of them, so the shots fall on frames
  // 0, 9, 18, 27 and 36.
  for (int i = 0; i < 5; ++i) expected.push_back(i * framesUntil(0.15));
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "Telo", f0), expected);
  EXPECT_EQ(Control::brojmetkova, 0);
  EXPECT_TRUE(Control::repetirOn) << "the fifth shot leaves the slide locked back";
  EXPECT_TRUE(Control::firstRecoil);
  EXPECT_EQ(pistol.runningRoutines("rafalControl"), 0);
  EXPECT_EQ(pistol.bulletfired, 5);
}

TEST(PistolBurst, LettingGoEndsItAtTheNextCheck) {
  Sim sim;
  PistolScreen gun(sim, "3");
  toBurst(gun);
  const int capacity = gun.pistol().BulletNum;
  sim.frame();
  sim.press("okidac");
  sim.advance(0.2f);  // shots at 0 and 0.15
  // The third shot would be due on frame 18. The release comes after frame 12, so the check at
  // that point finds the trigger let go.
  sim.release();
  sim.advance(1.0f);
  EXPECT_EQ(sim.soundsPlayed("Telo"), 2);
  EXPECT_EQ(Control::brojmetkova, capacity - 2);
  EXPECT_FALSE(Control::repetirOn);
}

TEST(PistolBurst, LiftingThePointerEndsItEvenWithTheSettingsOpen) {
  Sim sim;
  PistolScreen gun(sim, "3");
  toBurst(gun);
  sim.frame();
  sim.press("okidac");
  sim.advance(0.2f);
  // The flag goes up while the trigger is held, so the release itself must still end the burst;
  // otherwise a third shot would follow at 0.3 s.
  guicontrol::settingsBool = true;
  sim.release();
  sim.advance(1.0f);
  EXPECT_EQ(sim.soundsPlayed("Telo"), 2);
}

TEST(PistolBurst, ThePanelSettingBurstsEveryPistolButNotOnSafe) {
  Sim sim;
  PistolScreen gun(sim, "1");
  _gameControl::rafal = true;
  gun.send("magUp");
  sim.press("okidac");  // lever on safe: dry
  sim.advance(0.5f);
  sim.release();
  EXPECT_EQ(sim.soundsPlayed("Telo"), 0);
  gun.send("kocnicaMode");
  sim.press("okidac");
  sim.advance(0.5f);
  sim.release();
  // Counting the shot of the pull itself, 0.5 s holds 1 + 3 = 4 shots, at 0, 0.15, 0.3 and 0.45 s.
  EXPECT_EQ(sim.soundsPlayed("Telo"), 1 + static_cast<int>(0.5 / 0.15));
}

TEST(PistolBurst, WithInfiniteAmmunitionItFiresUntilLetGo) {
  Sim sim;
  PistolScreen gun(sim, "4");
  _gameControl::ammo = true;
  Control::rafalFloat = 0.07f;
  toBurst(gun);
  const int capacity = gun.pistol().BulletNum;
  sim.frame();
  const long f0 = sim.frameCount();
  sim.press("okidac");
  const int held = 3 * 60;
  sim.frames(held - 1);
  sim.release();
  sim.advance(1.0f);
  const std::vector<long> shots = eventFrames(sim, EventKind::Sound, "Telo", f0);
  const int interval = framesUntil(0.07);
  // 0.07 s is 4.2 frames, rounded up to 5. The pull lasts frames 0 to 179, so 179 / 5 + 1 gives 36
  // shots.
  EXPECT_EQ(static_cast<int>(shots.size()), (held - 1) / interval + 1);
  EXPECT_GT(static_cast<int>(shots.size()), capacity) << "more shots than a magazine holds";
  EXPECT_EQ(Control::brojmetkova, capacity);
  EXPECT_FALSE(Control::repetirOn);
}

TEST(PistolBurst, APullBetweenAShotAndItsGasStepIsDry) {
  Sim sim;
  PistolScreen gun(sim, "3");
  toBurst(gun);
  Control::rafalFloat = 0.25f;  // the slide comes back 0.114 s after each shot
  sim.frame();
  Control& pistol = gun.pistol();
  sim.press("okidac");
  // At this rate the gas step falls on frame 7. Only frames 0 to 2 have run here, so both messages
  // below arrive before it.
  sim.frames(2);
  gun.send("okidacStopGui");
  gun.send("OkidacGui");  // the slide is still back
  EXPECT_EQ(pistol.runningRoutines("rafalControl"), 0);
  sim.advance(1.0f);
  EXPECT_EQ(sim.soundsPlayed("Telo"), 1);
}

}  // namespace
}  // namespace gunsim::test
