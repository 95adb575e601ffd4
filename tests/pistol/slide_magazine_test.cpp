// [pistol] Working the pistol by hand: the slide (panel buttons and drag), the magazine, the
// safety lever, and the advertisement paced on magazine removals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"
#include "pistol/gizmo.h"
#include "pistol/shakeRotate.h"
#include "services/_gplay.h"
#include "tests/pistol/PistolTestSupport.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

void fire(Sim& sim) {
  sim.tap("okidac");
  sim.advance(0.3f);
}

// One state to take the magazine out of: setUp brings the pistol there, count is what remains
// afterwards and firstRecoil tells whether the slide must then be worked before a shot.
struct MagOutCase {
  const char* name;
  std::function<void(Sim&, PistolScreen&)> setUp;
  int count;
  bool firstRecoil;
};

class PistolMagazineOut : public ::testing::TestWithParam<MagOutCase> {};

TEST_P(PistolMagazineOut, LeavesOnlyAChamberedCartridge) {
  Sim sim;
  PistolScreen gun(sim);
  GetParam().setUp(sim, gun);
  // A pulled slide throws its cartridge out 0.15 s later, so the count has settled before the
  // magazine is taken out. Clearing the records next keeps the setup's own states and sounds out
  // of the exact comparisons.
  sim.advance(0.5f);
  sim.clearRecords();
  gun.send("magDown");
  EXPECT_EQ(Control::brojmetkova, GetParam().count);
  EXPECT_EQ(Control::firstRecoil, GetParam().firstRecoil);
  EXPECT_EQ(sim.statesPlayed("Telo/sarzer"), std::vector<std::string>{"sarzer"});
  EXPECT_EQ(sim.soundsPlayed("ClipAudio"), 1);
  EXPECT_EQ(gun.color("Telo/dugme"), Color::gray());
  EXPECT_EQ(shakeRotate::rotate, -1);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.08f);
}

// A loaded pistol keeps the one cartridge in its chamber. Holding the slide back first throws that
// one out, so 0 are left and firstRecoil is true, the same as for a pistol that had no magazine at
// all.
INSTANTIATE_TEST_SUITE_P(
    Chamber, PistolMagazineOut,
    ::testing::Values(MagOutCase{"Chambered", [](Sim&, PistolScreen& g) { g.load(); }, 1, false},
                      MagOutCase{"SlideBack",
                                 [](Sim&, PistolScreen& g) {
                                   g.load();
                                   g.panel().repetirD();
                                 },
                                 0, true},
                      MagOutCase{"Empty", [](Sim&, PistolScreen& g) { g.send("kocnicaMode"); }, 0,
                                 true}),
    ByName());

TEST(PistolMagazine, InWithOneChamberedHoldsAFullMagazineAndOne) {
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  gun.load();
  // Removal leaves the one in the chamber, and putting the magazine in adds a full capacity to it
  // rather than replacing it.
  gun.send("magDown");
  sim.advance(0.5f);
  sim.clearRecords();
  // Neither magazine step commands 3: removal gives -1 and insertion 0. Reading 3 below therefore
  // proves that the levelling has not run yet.
  shakeRotate::tilt(0.5f, 3);  // whatever was commanded last
  const long f0 = sim.frameCount();
  gun.send("magUp");
  EXPECT_EQ(Control::brojmetkova, capacity + 1);
  // dugmeOn is false with the magazine in and true with it out, and the button's colour goes with
  // it: white in, gray out.
  EXPECT_FALSE(Control::dugmeOn);
  EXPECT_EQ(gun.color("Telo/dugme"), Color::white());
  EXPECT_EQ(sim.statesPlayed("Telo/sarzer"), std::vector<std::string>{"sarzerStop"});
  ASSERT_EQ(sim.events(EventKind::Sound).size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<float>(sim.events(EventKind::Sound)[0].value), 1.2f);
  // Stops one frame short of the delay and then on it, counted from f0, so a levelling that comes
  // a frame early or late fails.
  runThrough(sim, f0, framesUntil(0.28) - 1);
  EXPECT_EQ(shakeRotate::rotate, 3) << "the gun is levelled only 0.28 s later";
  runThrough(sim, f0, framesUntil(0.28));
  EXPECT_EQ(shakeRotate::rotate, 0);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.08f);

  // With the magazine in again, the chambered cartridge and the magazine are fired in turn.
  gun.send("magDown");
  gun.send("magDown");  // two in a row leave the magazine flagged as in
  EXPECT_FALSE(Control::dugmeOn);
}

// The magazine button: every press runs the removal steps; one that puts the magazine into an
// empty pistol leaves the chamber to be loaded by the slide.
TEST(PistolMagazine, TheButtonIntoAnEmptyPistolNeedsTheSlideWorked) {
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  // The lever's first step takes the pistol off safe, so the missing flash further down comes from
  // the empty chamber alone.
  gun.send("kocnicaMode");
  sim.clearRecords();
  sim.tap("dugme");
  EXPECT_FALSE(Control::dugmeOn);
  EXPECT_EQ(Control::brojmetkova, capacity);
  EXPECT_TRUE(Control::firstRecoil);
  // Both states show for a single press: the removal steps run first, then those that put the
  // magazine in.
  EXPECT_EQ(sim.statesPlayed("Telo/sarzer"), (std::vector<std::string>{"sarzer", "sarzerStop"}));
  EXPECT_EQ(gun.color("Telo/dugme"), Color::white());

  fire(sim);
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 0);
  // The first rack chambers a cartridge: firstRecoil goes false and the count stays at capacity,
  // since chamber and magazine are counted together.
  gun.panel().repetir();
  sim.advance(0.3f);
  EXPECT_EQ(Control::brojmetkova, capacity) << "nothing chambered to throw out";
  EXPECT_FALSE(Control::firstRecoil);
  fire(sim);
  // One shot emits 15 spark particles, so 15 means one shot here and 0 above means none.
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15);
  EXPECT_EQ(Control::brojmetkova, capacity - 1);

  sim.clearRecords();
  sim.tap("dugme");  // out again: the chambered cartridge stays
  EXPECT_TRUE(Control::dugmeOn);
  // The count falls from capacity - 1 to 1, as everything but the chambered cartridge leaves with
  // the magazine.
  EXPECT_EQ(Control::brojmetkova, 1);
  EXPECT_EQ(gun.color("Telo/dugme"), Color::gray());
  EXPECT_EQ(sim.statesPlayed("Telo/sarzer"), std::vector<std::string>{"sarzer"});
}

// Every press of the magazine button tilts the gun; only one that puts the magazine in levels
// it again, 0.28 s later.
TEST(PistolMagazine, TheButtonLevelsTheGunOnlyAfterPuttingTheMagazineIn) {
  Sim sim;
  PistolScreen gun(sim);
  // The order matters: the pistol starts without a magazine, so the first press puts one in and
  // the second takes it out.
  for (bool goesIn : {true, false}) {
    SCOPED_TRACE(goesIn ? "in" : "out");
    shakeRotate::tilt(0.5f, 3);  // whatever was commanded last
    const long f0 = sim.frameCount();
    sim.tap("dugme");
    ASSERT_EQ(Control::dugmeOn, !goesIn);
    // Both directions tilt to -1 at once, replacing the 3; after 0.28 s an insertion goes on to 0
    // while a removal stays at -1.
    EXPECT_EQ(shakeRotate::rotate, -1);
    runThrough(sim, f0, framesUntil(0.28) - 1);
    EXPECT_EQ(shakeRotate::rotate, -1) << "not before 0.28 s";
    runThrough(sim, f0, framesUntil(0.28));
    EXPECT_EQ(shakeRotate::rotate, goesIn ? 0 : -1);
    EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.08f);
    sim.advance(0.5f);
  }
}

TEST(PistolSlide, ARackFromThePanelThrowsOutTheChamberedCartridge) {
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  gun.load();
  sim.clearRecords();
  const long f0 = sim.frameCount();
  gun.panel().repetir();
  // The thrown cartridge is heard falling 0.95 s after the rack, so 1.2 s takes in that sound as
  // well.
  sim.advance(1.2f);
  EXPECT_EQ(Control::brojmetkova, capacity - 1);
  EXPECT_EQ(sim.particlesEmitted("MetakEFF"), 1);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), (std::vector<std::string>{"start", "repetir"}));
  EXPECT_EQ(eventFrames(sim, EventKind::Anim, "Telo/repetir", f0, "repetir"),
            std::vector<long>{framesUntil(0.1)});
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "BulletFall", f0),
            std::vector<long>{framesUntil(0.95)});
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 0);
  EXPECT_FALSE(Control::repetirOn);
}

TEST(PistolSlide, PressAndReleaseOfTheSlideButton) {
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  gun.load();
  sim.clearRecords();
  const long f0 = sim.frameCount();
  gun.panel().repetirD();
  EXPECT_TRUE(Control::repetirOn);
  EXPECT_EQ(shakeRotate::rotate, 2);
  EXPECT_EQ(sim.countLogged("Ide li ovde   repetir         7"), 1);
  EXPECT_FALSE(gun.shown("Telo/metakCev"));
  sim.advance(0.3f);
  // Holding the slide back throws the cartridge out after 0.15 s, before the release. Letting go
  // then only loads the next one, so the count does not drop again until the shot below.
  EXPECT_EQ(eventFrames(sim, EventKind::Emit, "MetakEFF", f0),
            std::vector<long>{framesUntil(0.15)});
  EXPECT_EQ(Control::brojmetkova, capacity - 1);
  gun.panel().repetirU();
  EXPECT_FALSE(Control::repetirOn);
  EXPECT_FALSE(Control::firstRecoil);
  EXPECT_EQ(shakeRotate::rotate, 0);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), (std::vector<std::string>{"start", "repetir"}));
  EXPECT_EQ(sim.soundsPlayed("RepetirStopAudio"), 1);
  fire(sim);
  EXPECT_EQ(Control::brojmetkova, capacity - 2);
}

// The slide button sent straight to the body while a shot is still wanted (the panel clears
// the wish first): the press fires as the trigger's slide step does, the release cocks.
TEST(PistolSlide, TheSlideButtonFiresWhenAShotIsStillWanted) {
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  gun.load();
  fire(sim);
  // A wanted shot (okidacOn) with the slide forward (repetirOn false) is the state in which the
  // slide press fires.
  ASSERT_TRUE(Control::okidacOn);
  ASSERT_FALSE(Control::repetirOn);
  const int total = _gplay::ukupnometkova;
  sim.clearRecords();
  const long f0 = sim.frameCount();
  gun.send("repetirDown");
  // One cartridge went with the trigger and one with the slide button, hence capacity - 2 and a
  // bulletfired of 2.
  EXPECT_EQ(Control::brojmetkova, capacity - 2);
  EXPECT_EQ(_gplay::ukupnometkova, total + 1);
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15);
  EXPECT_EQ(sim.countLogged("Ide li ovde   repetir         7"), 0);
  runThrough(sim, f0, framesUntil(0.065));
  EXPECT_EQ(shakeRotate::rotate, 5) << "the shot's shake";
  sim.advance(1.2f);
  EXPECT_EQ(sim.particlesEmitted("MetakEFF"), 0) << "no live cartridge thrown out";
  // A fired shot leaves an empty case, so CauraEFF comes in place of MetakEFF, which a rack of a
  // live cartridge emits.
  EXPECT_EQ(sim.particlesEmitted("CauraEFF"), 1);
  EXPECT_EQ(gun.pistol().bulletfired, 2);

  sim.clearRecords();
  gun.send("repetirUp");
  EXPECT_FALSE(Control::repetirOn);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), std::vector<std::string>{"repetir"});
  EXPECT_EQ(sim.statesPlayed("Telo/backTrig"), std::vector<std::string>{"backtriger"});
  EXPECT_EQ(sim.soundsPlayed("RepetirStopAudio"), 1);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// Drags of the slide by the pointer, in pixels (the camera shows 72 px per unit).
struct DragCase {
  const char* name;
  bool chambered;  // the cartridge in the chamber is live (else the slide must be worked)
  float pixels;
  int thrownOut;     // cartridges thrown out
  bool passedLimit;  // "repetirReflection" came
};

class PistolDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(PistolDrag, RacksOnlyPastTheRearLimit) {
  const DragCase& c = GetParam();
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  gun.send("kocnicaMode");
  // Both ways put a full magazine in. magUp leaves a cartridge ready to fire, while the button
  // into an empty pistol leaves firstRecoil set, so the first rack only loads.
  if (c.chambered)
    gun.send("magUp");
  else
    sim.tap("dugme");
  sim.advance(0.5f);
  sim.clearRecords();
  const long f0 = sim.frameCount();
  sim.drag("repetir", {c.pixels, 0});
  sim.advance(1.2f);
  EXPECT_EQ(Control::brojmetkova, capacity - c.thrownOut);
  EXPECT_EQ(sim.particlesEmitted("MetakEFF"), c.thrownOut);
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "BulletFall", f0).size(),
            static_cast<size_t>(c.thrownOut));
  EXPECT_EQ(sim.soundsPlayed("RepetirStartAudio"), c.passedLimit ? 1 : 0);
  EXPECT_EQ(sim.soundsPlayed("Click"), 1);
  EXPECT_FALSE(Control::repetirOn);
  EXPECT_FALSE(gun.shown("Telo/metakCev"));
  // These steps belong to a slide let go past the limit; for a short pull the test leaves them
  // unchecked.
  if (c.passedLimit) {
    EXPECT_EQ(sim.statesPlayed("Telo/repetir"), std::vector<std::string>{"repetir"});
    EXPECT_EQ(sim.statesPlayed("Telo/backTrig"), std::vector<std::string>{"backtriger"});
    EXPECT_EQ(shakeRotate::rotate, 0);
    EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.4f);
  }
  sim.clearRecords();
  fire(sim);
  // The chamber is loaded by a rack; a short pull leaves it as it was.
  const bool fires = c.chambered || c.passedLimit;
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), fires ? 15 : 0);
}

// At 72 px per unit, -200 px is about 2.8 units, past the rear limit, and -30 px about 0.42 units,
// short of it.
INSTANTIATE_TEST_SUITE_P(Drags, PistolDrag,
                         ::testing::Values(DragCase{"Rack", true, -200, 1, true},
                                           DragCase{"RackToLoad", false, -200, 0, true},
                                           DragCase{"ShortPull", true, -30, 0, false},
                                           DragCase{"ShortPullEmptyChamber", false, -30, 0, false}),
                         ByName());

TEST(PistolDrag, TheSlideStaysBetweenItsLimits) {
  Sim sim;
  PistolScreen gun(sim);
  Object& slide = gun.part("Telo/repetir");
  const gizmo& limits = *slide.get<gizmo>();
  // The names run against the axis: XlockMax is the rear limit with the smaller x, XlockMin the
  // front one. The lower bound below is therefore XlockMax.
  ASSERT_LT(limits.XlockMax, limits.XlockMin);
  Input& in = sim.world().input();
  const Vec2 from = sim.screenPointOf("repetir");
  in.setPointer(from, true);
  sim.frame();
  EXPECT_EQ(shakeRotate::rotate, 1);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.1f);
  // Each offset is measured from the press point, not from the last position: a short pull, far
  // past the rear, part of the way back, far past the front, and home. The 35 px of vertical
  // movement must leave y at 0.
  for (float dx : {-20.f, -400.f, -40.f, 300.f, 0.f}) {
    in.movePointer(from + Vec2{dx, 35});
    sim.frames(2);
    const Vec3 p = slide.transform().localPosition();
    SCOPED_TRACE(dx);
    EXPECT_GE(p.x, limits.XlockMax);
    EXPECT_LE(p.x, limits.XlockMin);
    EXPECT_FLOAT_EQ(p.y, 0) << "only horizontal movement";
  }
  in.setPointerDown(false);
  sim.frame();

  // Locked back after the last cartridge: held at the rear whatever the pointer does.
  gun.send("kocnicaMode");
  // magUp followed by magDown leaves one cartridge, in the chamber. The tap fires it, and with
  // nothing left the slide stays at the rear with repetirOn true.
  gun.send("magUp");
  gun.send("magDown");
  sim.tap("okidac");
  sim.advance(0.3f);
  ASSERT_TRUE(Control::repetirOn);
  Vec2 at = sim.screenPointOf("repetir");
  in.setPointer(at, true);
  for (float dx : {50.f, 200.f, -100.f}) {
    in.movePointer(at + Vec2{dx, 0});
    sim.frame();
    EXPECT_FLOAT_EQ(slide.transform().localPosition().x, limits.XlockMax);
  }
}

// The panel's trigger release lets a slide held past its limit run forward, without the tilt
// that a lifted finger gives.
TEST(PistolDrag, ThePanelsTriggerReleaseLetsTheHeldSlideGo) {
  Sim sim;
  PistolScreen gun(sim);
  gun.load();
  Input& in = sim.world().input();
  const Vec2 from = sim.screenPointOf("repetir");
  in.setPointer(from, true);
  sim.frame();
  // -200 px passes the rear limit, which sets repetirOn and the tilt of 3 while the pointer stays
  // down.
  in.movePointer(from + Vec2{-200, 0});
  sim.frames(3);
  ASSERT_TRUE(Control::repetirOn);
  ASSERT_EQ(shakeRotate::rotate, 3);
  sim.clearRecords();
  gun.panel().ShotUp();
  EXPECT_FALSE(Control::repetirOn);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), std::vector<std::string>{"repetir"});
  EXPECT_EQ(sim.soundsPlayed("RepetirStopAudio"), 1);
  // Still 3: a lifted finger would have commanded 0, as the drag cases check.
  EXPECT_EQ(shakeRotate::rotate, 3);
}

TEST(PistolDrag, WithTheSettingsOpenThePressArmsNothing) {
  Sim sim;
  PistolScreen gun(sim);
  gun.load();
  guicontrol::settingsBool = true;
  sim.clearRecords();
  sim.press("repetir");
  EXPECT_TRUE(gun.shown("Telo/metakCev")) << "the chamber still shows through";
  EXPECT_EQ(sim.soundsPlayed("Click"), 0);
  EXPECT_TRUE(gun.part("Telo/repetir").get<Animator>()->enabled());
  sim.release();
  sim.press("okidac");
  EXPECT_EQ(sim.soundsPlayed("TrigerAudio"), 0) << "the gun's parts do not answer";
}

struct SafetyCase {
  const char* gun;
  std::vector<std::string> states;  // lever states of three presses
  std::vector<bool> safe;
};

class PistolSafety : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(PistolSafety, StepsThroughItsPositions) {
  Sim sim;
  PistolScreen gun(sim, GetParam().gun);
  std::vector<bool> safe;
  for (int i = 0; i < 3; ++i) {
    sim.tap("kocnica");
    safe.push_back(Control::kocnicaOn);
  }
  EXPECT_EQ(sim.statesPlayed("Telo/kocnica"), GetParam().states);
  EXPECT_EQ(safe, GetParam().safe);
  EXPECT_EQ(sim.soundsPlayed("LockAudio"), 3);
}

// Handgun 1 switches between fire and safe. Handgun 3 has a burst position between them,
// kocnicaRep, which is not safe, so safe comes on the third press.
INSTANTIATE_TEST_SUITE_P(
    Levers, PistolSafety,
    ::testing::Values(
        SafetyCase{"1", {"kocnicaOff", "kocnica", "kocnicaOff"}, {false, true, false}},
        SafetyCase{"3", {"kocnicaOff", "kocnicaRep", "kocnica"}, {false, false, true}}),
    [](const auto& info) { return caseName("Handgun", info.param.gun); });

TEST(PistolSafety, TheBurstPositionBurstsAndSafeEndsIt) {
  Sim sim;
  PistolScreen gun(sim, "3");
  gun.send("magUp");
  gun.send("kocnicaMode");
  gun.send("kocnicaMode");  // burst
  sim.press("okidac");
  sim.advance(0.2f);
  // One press held for 0.2 s gives two shots of 15 particles. The total staying at 30 after the
  // lever goes to safe shows that the burst ended with the trigger still down.
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 2 * 15);
  gun.send("kocnicaMode");  // safe, with the trigger still held
  sim.advance(0.5f);
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 2 * 15);
  EXPECT_TRUE(Control::kocnicaOn);
}

// Removals after a shot count; the fourth one asks for an advertisement.
TEST(PistolAdvertisement, ComesOnTheFourthCountedMagazineRemoval) {
  for (bool pro : {false, true}) {
    SCOPED_TRACE(pro ? "pro edition" : "free edition");
    Sim sim;
    PistolScreen gun(sim);
    _gameControl::PROversion = pro;
    gun.load();
    std::vector<int> requests;
    // Each round has two removals and counts one, the one after the shot. The counter goes 1, 2,
    // 3, 4, so the request comes in the fourth round; counting every removal would bring it in the
    // second.
    for (int i = 0; i < 4; ++i) {
      gun.send("magDown");  // no shot since the last counted one: not counted
      gun.send("magUp");
      fire(sim);
      gun.send("magDown");
      gun.send("magUp");
      requests.push_back(sim.host().count("reklama_Home_NoAdmob"));
    }
    const std::vector<int> expected =
        pro ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{0, 0, 0, 1};
    EXPECT_EQ(requests, expected);
    // Four removals without a shot between them do not add up to a second request.
    for (int i = 0; i < 4; ++i) {
      gun.send("magDown");
      gun.send("magUp");
    }
    EXPECT_EQ(sim.host().count("reklama_Home_NoAdmob"), pro ? 0 : 1);
  }
}

}  // namespace
}  // namespace gunsim::test
