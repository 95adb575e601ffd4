// [pistol] The firing cycle: one shot's timeline, dry fire, the last cartridge, the rate's hold
// on single shots, slow motion, and the flashlight and vibration calls of a shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "pistol/gizmo.h"
#include "pistol/shakeRotate.h"
#include "services/_gplay.h"
#include "tests/pistol/PistolTestSupport.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

// Checks one shot against frame numbers counted from the pull, which is frame 0: the tilt starts
// on frame 4, the gas step comes on frame 5, the gun levels on frame 9 and the case lands on frame
// 72. Comparing whole vectors also proves that each event happened exactly once.
TEST(PistolShot, FollowsTheTimelineOfOneShot) {
  Sim sim;
  PistolScreen gun(sim);
  gun.load();
  const int capacity = gun.pistol().BulletNum;
  const int total = _gplay::ukupnometkova;
  const long f0 = sim.frameCount();
  sim.press("okidac");

  // In the frame of the pull.
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "TrigerAudio", f0), std::vector<long>{0});
  EXPECT_EQ(sim.statesPlayed("Telo/okidac").back(), "okidac");
  EXPECT_EQ(eventFrames(sim, EventKind::Anim, "Telo/repetir", f0, "start"), std::vector<long>{0});
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "BtrigerAudio", f0), std::vector<long>{0});
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15);
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "Telo", f0), std::vector<long>{0});
  EXPECT_EQ(Control::brojmetkova, capacity - 1);
  EXPECT_EQ(_gplay::ukupnometkova, total + 1);
  EXPECT_TRUE(gun.shown("Telo/cauraObj"));
  // The slide counts as back from the pull until the gas step, which is why a second pull in
  // between is dry.
  EXPECT_EQ(Control::repetirOn, true);
  sim.release();

  // The tilt, frame by frame: (0.4, 5) from 0.065 s, (0.2, 0) from 0.065 + 0.08 s.
  const int tilted = framesUntil(0.065);
  // 0.065 s rounds up to 4 frames and 0.08 s to 5, so the gun levels on frame 9.
  const int back = tilted + framesUntil(0.08);
  // The press ran frame 0 and the release frame 1, so stepping resumes at frame 2. It ends at
  // frame 12, past both tilt changes.
  for (int frame = 2; frame <= framesUntil(0.2); ++frame) {
    sim.frame();
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame >= back) {
      EXPECT_EQ(shakeRotate::rotate, 0);
      EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.2f);
    } else if (frame >= tilted) {
      EXPECT_EQ(shakeRotate::rotate, 5);
      EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.4f);
    } else {
      // On frames 2 and 3 only the shot's own tilt value is ruled out; what the gun held before
      // the shot is left open.
      EXPECT_NE(shakeRotate::rotate, 5);
    }
  }
  EXPECT_EQ(eventFrames(sim, EventKind::Anim, "Telo", f0, "shake"),
            std::vector<long>{framesUntil(0.065)});

  // The gas step, 0.15 / 2.2 s after the shot.
  const std::vector<long> gas{framesUntil(0.15 / 2.2)};
  // 0.15 / 2.2 is about 0.068 s, or 4.09 frames, so all the effects of the gas step share frame 5,
  // one frame after the tilt starts.
  EXPECT_EQ(eventFrames(sim, EventKind::Emit, "SmokeEFF", f0), gas);
  EXPECT_EQ(eventFrames(sim, EventKind::Anim, "Telo/repetir", f0, "repetir"), gas);
  EXPECT_EQ(eventFrames(sim, EventKind::Anim, "Telo/backTrig", f0, "backtriger"), gas);
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "RepetirStopAudio", f0), gas);
  EXPECT_EQ(eventFrames(sim, EventKind::Emit, "CauraEFF", f0), gas);
  EXPECT_FALSE(gun.shown("Telo/cauraObj"));
  EXPECT_FALSE(Control::repetirOn);
  // The slide's speed is the rate plus 2, here 0.15 + 2.
  EXPECT_FLOAT_EQ(gun.part("Telo/repetir").get<Animator>()->speed(), 2.15f);

  // From frame 12 this runs 78 more frames, to frame 90, so the landing on frame 72 is well
  // inside.
  sim.advance(1.3f);
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "ShellFall", f0),
            std::vector<long>{framesUntil(1.2)});
  EXPECT_EQ(gun.pistol().bulletfired, 1);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// One reason for a pull to be dry. setUp brings a fresh pistol into that state, and hammerFalls
// tells whether the hammer animation is still expected.
struct DryCase {
  const char* name;
  std::function<void(Sim&, PistolScreen&)> setUp;
  bool hammerFalls;  // the safety is off
};

class PistolDryFire : public ::testing::TestWithParam<DryCase> {};

TEST_P(PistolDryFire, UsesNoCartridgeAndOnlyTiltsTheGun) {
  Sim sim;
  PistolScreen gun(sim);
  GetParam().setUp(sim, gun);
  // Whatever setUp started has time to finish, so the records cleared below hold nothing but the
  // pull's own effects.
  sim.advance(0.5f);
  const int count = Control::brojmetkova;
  const int total = _gplay::ukupnometkova;
  sim.clearRecords();
  const long f0 = sim.frameCount();
  sim.tap("okidac");

  EXPECT_EQ(sim.soundsPlayed("TrigerAudio"), 1);
  EXPECT_EQ(sim.statesPlayed("Telo/okidac"), (std::vector<std::string>{"okidac", "okidacstop"}));
  EXPECT_EQ(shakeRotate::rotate, 1);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.15f);
  const std::vector<std::string> hammer = sim.statesPlayed("Telo/backTrig");
  // With the safety on the trigger still moves and clicks, but the hammer must play no state at
  // all.
  EXPECT_EQ(hammer, GetParam().hammerFalls ? std::vector<std::string>{"backtrigerStop"}
                                           : std::vector<std::string>{});
  // 0.18 s is 10.8 frames, so the tilt must still stand after frame 10 and be gone after frame 11.
  runThrough(sim, f0, framesUntil(0.18) - 1);
  EXPECT_EQ(shakeRotate::rotate, 1) << "not before 0.18 s";
  runThrough(sim, f0, framesUntil(0.18));
  EXPECT_EQ(shakeRotate::rotate, 0);
  EXPECT_FLOAT_EQ(shakeRotate::rotateFloat, 0.04f);
  // The long wait gives a wrongly started shot time to show itself in the counts and records
  // below.
  sim.advance(1.5f);
  EXPECT_EQ(Control::brojmetkova, count);
  EXPECT_EQ(_gplay::ukupnometkova, total);
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 0);
  EXPECT_EQ(sim.soundsPlayed("Telo"), 0);
  EXPECT_TRUE(sim.statesPlayed("Telo/repetir").empty());
}

// Each case leaves one condition for a shot unmet. SafetyOn gets its magazine but no lever
// message, while Empty gets the lever message but no magazine.
INSTANTIATE_TEST_SUITE_P(
    EachCause, PistolDryFire,
    ::testing::Values(
        DryCase{"SafetyOn", [](Sim&, PistolScreen& g) { g.send("magUp"); }, false},
        DryCase{"SlideBack",
                [](Sim&, PistolScreen& g) {
                  g.load();
                  g.panel().repetirD();
                },
                true},
        DryCase{"Empty", [](Sim&, PistolScreen& g) { g.send("kocnicaMode"); }, true},
        DryCase{"ChamberNotLoaded",
                [](Sim& s, PistolScreen& g) {
                  s.tap("dugme");  // a magazine into an empty pistol: the slide must be worked
                  g.send("kocnicaMode");
                },
                true},
        DryCase{"Jammed",
                [](Sim&, PistolScreen& g) {
                  // The jam is set after loading, so the pistol is otherwise ready to fire and the
                  // jam alone makes the pull dry.
                  g.load();
                  Control::stuck = true;
                },
                true}),
    ByName());

TEST(PistolShot, AJammedTriggerMovesAtATenthOfItsSpeed) {
  Sim sim;
  PistolScreen gun(sim);
  gun.load();
  Animator& trigger = *gun.part("Telo/okidac").get<Animator>();
  Control::stuck = true;
  sim.press("okidac");
  EXPECT_FLOAT_EQ(trigger.speed(), 0.1f);
  sim.release();
  // The speed is set anew at each pull, so clearing the flag is enough for the next pull to bring
  // it back to normal.
  Control::stuck = false;
  sim.press("okidac");
  EXPECT_FLOAT_EQ(trigger.speed(), 1.0f);
}

TEST(PistolShot, TheLastCartridgeLocksTheSlideBackUntilItIsWorked) {
  Sim sim;
  PistolScreen gun(sim);
  gun.load();
  gun.send("magDown");  // only the chambered cartridge stays
  ASSERT_EQ(Control::brojmetkova, 1);
  sim.tap("okidac");
  sim.advance(0.5f);
  EXPECT_EQ(Control::brojmetkova, 0);
  EXPECT_TRUE(Control::repetirOn);
  EXPECT_TRUE(Control::firstRecoil);
  EXPECT_FALSE(Control::okidacOn);
  // A shot with cartridges left would play "start" and then "repetir". Here the run forward must
  // be missing, and the slide rests at its XlockMax position.
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), std::vector<std::string>{"start"});
  const gizmo& slide = *gun.part("Telo/repetir").get<gizmo>();
  EXPECT_FLOAT_EQ(gun.part("Telo/repetir").transform().localPosition().x, slide.XlockMax);
  EXPECT_FALSE(gun.shown("Telo/cauraObj"));
  EXPECT_FALSE(gun.shown("Telo/metakCev"));

  sim.clearRecords();
  sim.tap("okidac");
  sim.advance(0.5f);
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 0) << "dry until the slide is worked";

  gun.panel().magazUp();
  // The fresh magazine alone is not relied on to make the pistol ready: the rack clears
  // firstRecoil, and only then is a shot expected.
  gun.panel().repetir();  // the rack button releases the slide lock: one run forward
  sim.frame();
  EXPECT_FALSE(Control::repetirOn);
  EXPECT_FALSE(Control::firstRecoil);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), std::vector<std::string>{"repetir"});
  sim.tap("okidac");
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15);
}

class PistolRate : public ::testing::TestWithParam<float> {};

TEST_P(PistolRate, SetsTheSlideSpeedAndTheGasDelayOfASingleShot) {
  const float rate = GetParam();
  Sim sim;
  // The rate is static and a new pistol keeps it, so it can be set before the gun is made.
  Control::rafalFloat = rate;
  PistolScreen gun(sim);
  gun.load();
  const long f0 = sim.frameCount();
  sim.tap("okidac");
  sim.advance(0.3f);
  // The delay is the rate divided by 2.2: rates 0.07, 0.15 and 0.25 put the gas step on frames 2,
  // 5 and 7. The 0.3 s wait above covers the slowest.
  EXPECT_EQ(eventFrames(sim, EventKind::Anim, "Telo/repetir", f0, "repetir"),
            std::vector<long>{framesUntil(rate / 2.2)});
  EXPECT_FLOAT_EQ(gun.part("Telo/repetir").get<Animator>()->speed(), rate + 2);
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15) << "a single shot, whatever the rate";
}

INSTANTIATE_TEST_SUITE_P(Rates, PistolRate, ::testing::Values(0.07f, 0.15f, 0.25f),
                         [](const auto& info) { return caseName("Rate", info.param); });

class PistolPitch : public ::testing::TestWithParam<bool> {};

// Every sound of the mechanism but the slide's "Click" follows slow motion.
TEST_P(PistolPitch, FollowsSlowMotion) {
  const bool slow = GetParam();
  Sim sim;
  _gameControl::slowmo = slow;
  PistolScreen gun(sim);
  gun.load();
  // The shot, the slide drag, the magazine coming out and the hammer touch, together with the
  // loading, make every sound named in the list at the end.
  sim.tap("okidac");
  sim.advance(1.5f);
  sim.drag("repetir", {-200, 0});  // throws out the chambered cartridge
  gun.send("magDown");
  sim.tap("backTrig");
  sim.advance(1.5f);
  const float expected = slow ? 0.5f : 1.0f;
  std::vector<std::string> heard;
  for (const Event& e : sim.events()) {
    if (e.kind != EventKind::Sound || e.obj == "Click") continue;
    // Both expected pitches, 0.5 and 1, lie below 1.1, so a ClipAudio at the expected pitch is
    // still checked and counted as heard.
    if (e.obj == "ClipAudio" && e.value > 1.1) continue;  // a magazine going in clicks higher
    heard.push_back(e.obj);
    EXPECT_FLOAT_EQ(static_cast<float>(e.value), expected) << e.obj;
  }
  // The loop above would pass if a sound never played, so each name must also have been heard at
  // least once.
  for (const char* name :
       {"TrigerAudio", "LockAudio", "BtrigerAudio", "ClipAudio", "RepetirStartAudio",
        "RepetirStopAudio", "Telo", "BulletFall", "ShellFall"})
    EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(SlowMotion, PistolPitch, ::testing::Bool(), eitherName("Slow", "Normal"));

// One setting of the host options with the calls a single shot should then make.
struct HostCase {
  const char* name;
  int flash;        // the panel's flashlight option
  bool vibrate;     // the vibration setting
  bool flashFails;  // the host's "Flash" call fails
  int flashCalls, vibrateCalls;
};

class PistolHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(PistolHost, EachShotEndsWithTheFlashlightAndTheVibrator) {
  const HostCase& c = GetParam();
  Sim sim;
  PistolScreen gun(sim);
  guicontrol::Instance->FlashTurnedOn = c.flash;
  _gameControl::vibrate = c.vibrate;
  if (c.flashFails) sim.host().fail("Flash");
  gun.load();
  sim.clearRecords();
  sim.tap("okidac");
  sim.advance(0.3f);
  EXPECT_EQ(sim.host().count("Flash"), c.flashCalls);
  EXPECT_EQ(sim.host().count("Vibrate"), c.vibrateCalls);
  // The log line depends on the flashlight option alone, so it is expected even when the host's
  // call fails.
  EXPECT_EQ(sim.countLogged("Blic"), c.flash == 1 ? 1 : 0);
  EXPECT_EQ(sim.errors().size(), c.flashFails ? 1u : 0u);
  // A failing call comes after every effect of the shot.
  EXPECT_EQ(sim.particlesEmitted("SmokeEFF"), 1);
  EXPECT_EQ(sim.particlesEmitted("CauraEFF"), 1);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), (std::vector<std::string>{"start", "repetir"}));
  EXPECT_FALSE(Control::repetirOn);
}

// In the last case vibration is on but no call is expected: the failing flash call comes first and
// ends the step before the vibrator is reached.
INSTANTIATE_TEST_SUITE_P(Calls, PistolHost,
                         ::testing::Values(HostCase{"FlashAndVibrate", 1, true, false, 1, 1},
                                           HostCase{"VibrateOnly", 0, true, false, 0, 1},
                                           HostCase{"Neither", 0, false, false, 0, 0},
                                           HostCase{"FailingFlashSkipsVibrate", 1, true, true, 1,
                                                    0}),
                         ByName());

// Shots close together: the tail of one shot's tilt must not level the gun under the next.
TEST(PistolShot, ANewShotCutsThePreviousShotsTilt) {
  Sim sim;
  Control::rafalFloat = 0.25f;  // the slide is back in 0.114 s, before the first tilt ends
  PistolScreen gun(sim);
  gun.load();
  const long f0 = sim.frameCount();
  sim.tap("okidac");
  // At rate 0.25 the gas step is on frame 7, so the second pull on frame 8 is the first that can
  // fire.
  const int second = framesUntil(0.25 / 2.2) + 1;
  // The first shot would level the gun on frame 9. The second pull must come before that, or there
  // would be no tail left to cut.
  ASSERT_LT(second, framesUntil(0.065) + framesUntil(0.08));
  runThrough(sim, f0, second - 1);
  sim.tap("okidac");
  ASSERT_EQ(sim.particlesEmitted("SparkEFF"), 2 * 15);
  // The second tap uses frames 8 and 9, so checking starts at frame 10. An uncut first tilt would
  // show 0 on frames 10 and 11, until the second shot tilts the gun again on frame 12; levelling
  // is due on frame 17.
  for (int frame = second + 2; frame < second + framesUntil(0.065) + framesUntil(0.08); ++frame) {
    runThrough(sim, f0, frame);
    EXPECT_EQ(shakeRotate::rotate, 5) << "frame " << frame;
  }
  runThrough(sim, f0, second + framesUntil(0.065) + framesUntil(0.08));
  EXPECT_EQ(shakeRotate::rotate, 0);
}

TEST(PistolShot, ADevelopmentRunMakesNoHostCalls) {
  Sim sim;
  sim.app().setDevelopmentRun(true);
  PistolScreen gun(sim);
  guicontrol::Instance->FlashTurnedOn = 1;
  _gameControl::vibrate = true;
  gun.load();
  sim.tap("okidac");
  sim.advance(0.3f);
  EXPECT_TRUE(sim.host().calls().empty());
  // The flashlight branch is still taken, as its log line shows; only the calls to the host are
  // left out.
  EXPECT_EQ(sim.countLogged("Blic"), 1);
}

// A new pistol starts empty with the safety on, but the chamber and rate flags carry over.
TEST(PistolShot, TheNextPistolKeepsTheChamberFlagAndTheRate) {
  Sim sim;
  PistolScreen gun(sim, "1");
  gun.send("kocnicaMode");
  // Unlike the panel's magazine message, this touch leaves firstRecoil set, and that flag is what
  // the next pistol inherits.
  sim.tap("dugme");  // an empty pistol gets a magazine: the slide must be worked
  Control::rafalFloat = 0.25f;
  gun.swapTo("2");
  EXPECT_EQ(Control::brojmetkova, 0);
  EXPECT_TRUE(Control::kocnicaOn);
  EXPECT_TRUE(Control::dugmeOn);
  EXPECT_TRUE(Control::firstRecoil);
  EXPECT_FLOAT_EQ(Control::rafalFloat, 0.25f);
  // Loading by the panel puts in a magazine and frees the safety but does not clear the inherited
  // firstRecoil, so the pull below is dry.
  gun.load();
  sim.clearRecords();
  sim.tap("okidac");
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 0);
}

}  // namespace
}  // namespace gunsim::test
