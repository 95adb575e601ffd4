// [revolver] The loader, the moon clip and the ejector: their guards and their timing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "tests/revolver/RevolverSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim::test {
namespace {

// One situation in which a press must do nothing, shared by the loader's and the clip's suites.
// The set-up runs on a fresh revolver just before the press under test and may leave a load under
// way. The count is therefore the one reached after that load has had time to finish, not the one
// at the moment of the press.
struct GuardCase {
  const char* name;
  std::function<void(RevolverSim&)> setUp;
  int brojac;  // what the set-up alone comes to
};

class RevolverLoaderGuards : public ::testing::TestWithParam<GuardCase> {};

// The flag, the button and the cartridge are read straight after the press, then 1.2 s pass. That
// outlasts the loader's one second, so a round wrongly taken would show in the count.
TEST_P(RevolverLoaderGuards, ThePressIsIgnored) {
  RevolverSim sim("1R");
  GetParam().setUp(sim);
  sim.load();
  EXPECT_FALSE(guncontrol::metakplustrig);
  EXPECT_TRUE(sim.shown("Loader")) << "the button stays";
  EXPECT_FALSE(sim.shown("Loader/Cartridge"));
  sim.advance(1.2f);
  EXPECT_EQ(guncontrol::brojac, GetParam().brojac);
  EXPECT_EQ(sim.statesPlayed("Loader/Cartridge"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, RevolverLoaderGuards,
                         ::testing::Values(GuardCase{"Closed", [](RevolverSim&) {}, 0},
                                           GuardCase{"Full",
                                                     [](RevolverSim& sim) {
                                                       sim.latch();
                                                       for (int i = 0; i < 6; ++i) sim.loadOne();
                                                       // The six loads play the cartridge's own states.
                                                       // Without clearing them, the check that the ignored
                                                       // press played none would fail.
                                                       sim.clearRecords();
                                                     },
                                                     6},
                                           GuardCase{"ClipGoingIn",
                                                     [](RevolverSim& sim) {
                                                       sim.latch();
                                                       // The clip is tapped but not waited for, so the
                                                       // loader is pressed while it is still going in. Its
                                                       // six rounds arrive during the test's 1.2 s, hence a
                                                       // count of 6.
                                                       sim.tap("Clip");
                                                     },
                                                     6}),
                         ByName());

TEST(RevolverLoader, TwoPressesHalfASecondApartLoadOneChamberASecondAfterTheSecond) {
  RevolverSim sim("1R");
  sim.latch();
  sim.load();
  EXPECT_FALSE(sim.shown("Loader"));
  EXPECT_TRUE(sim.shown("Loader/Cartridge"));
  sim.advance(0.5f);
  sim.load();
  // Timed from the second press. With presses at 0 and 0.5 s the round is due at 1.5 s; if the
  // first press's wait still counted, the loop would end after about 0.5 s and the check would
  // fail. The two second limit keeps the loop from running forever if no round comes.
  const double second = sim.time();
  while (guncontrol::brojac == 0 && sim.time() < second + 2) sim.frame();
  EXPECT_NEAR(sim.time() - second, 1.0, 2.0 / 60 + 1e-6);
  // A further second gives a second round time to turn up, so the count of 1 shows that the two
  // presses were not both honoured.
  sim.advance(1.0f);
  EXPECT_EQ(guncontrol::brojac, 1);
  EXPECT_EQ(sim.soundsPlayed("Puni"), 1);
  EXPECT_TRUE(sim.shown("Loader"));
  EXPECT_FALSE(sim.shown("Loader/Cartridge"));
}

class RevolverClipGuards : public ::testing::TestWithParam<GuardCase> {};

TEST_P(RevolverClipGuards, ThePressIsIgnored) {
  RevolverSim sim("1R");
  GetParam().setUp(sim);
  sim.tap("Clip");
  EXPECT_FALSE(guncontrol::moontrig);
  EXPECT_TRUE(sim.shown("Clip"));
  EXPECT_FALSE(sim.shown("Clip/MoonClip"));
  sim.advance(1.2f);
  EXPECT_EQ(guncontrol::brojac, GetParam().brojac);
  // A clip fills all six chambers while these set-ups load one round at most, so an empty fourth
  // chamber shows that no clip went in.
  EXPECT_EQ(stateOf(4), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RevolverClipGuards,
                         ::testing::Values(GuardCase{"Closed", [](RevolverSim&) {}, 0},
                                           GuardCase{"SingleLoadUnderWay",
                                                     [](RevolverSim& sim) {
                                                       sim.latch();
                                                       // The round is still on its way when the clip is
                                                       // tapped. It goes in all the same, so the count ends
                                                       // at 1.
                                                       sim.load();
                                                     },
                                                     1},
                                           GuardCase{"AfterOneLoad",
                                                     [](RevolverSim& sim) {
                                                       sim.latch();
                                                       sim.loadOne();
                                                     },
                                                     1}),
                         ByName());

TEST(RevolverClip, TakesAgainOnceTheCylinderWasEjected) {
  RevolverSim sim("1R");
  // The simulated gun starts with the settings off, so vibration is switched on here for the two
  // counts of one below.
  _gameControl::vibrate = true;
  sim.latch();
  sim.loadOne();
  sim.tap("Ejector");
  sim.advance(1.5f);
  sim.tap("Clip");
  // Read before any time is advanced; the chambers themselves are checked only 1.05 s later.
  EXPECT_EQ(guncontrol::metakint, 6) << "counts as full from the press";
  sim.advance(1.05f);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(stateOf(k), 1);
  EXPECT_EQ(sim.countLogged("vib2"), 1);
  EXPECT_EQ(sim.host().count("Vibrate"), 1);
  EXPECT_TRUE(sim.shown("Clip"));
}

TEST(RevolverEjector, AClosedCylinderIgnoresIt) {
  RevolverSim sim("1R");
  // Puts a live round in without touching the latch, so the cylinder stays closed and there is
  // something to lose if the ejector worked.
  setChambers({{1, 1}});
  sim.tap("Ejector");
  sim.advance(1.5f);
  EXPECT_EQ(stateOf(1), 1);
  EXPECT_FALSE(sim.store().hasKey("runonceS"));
  EXPECT_TRUE(sim.statesPlayed("Gun/Tip").empty());
}

TEST(RevolverEjector, AnEmptyCylinderStillPlaysAndStoresButDropsNothing) {
  RevolverSim sim("1R");
  sim.latch();
  sim.tap("Ejector");
  sim.advance(1.5f);
  EXPECT_EQ(sim.soundsPlayed("Prazni"), 0);
  EXPECT_EQ(sim.store().getInt("runonceS"), 1);
  // Whole lists are compared, so a missing, extra or reordered state fails.
  EXPECT_EQ(sim.statesPlayed("Gun/Tip"), (std::vector<std::string>{"gunanime", "gunanime stop"}));
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/Swing/Rod"),
            (std::vector<std::string>{"emptyanim", "emptyanim", "emptystop"}));
}

TEST(RevolverEjector, CasesDropEvery150msFrom400ms) {
  // Steps of 0.01 s instead of 1/60 s, so that each drop can be held to within about one step.
  RevolverSim sim("1R", 1, 0.01f);
  setChambers({{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}});
  sim.latch();
  sim.press("Ejector");
  // Taken between press and release, less one step, so that the drops are measured from the start
  // of the press. They are due at 0.40, 0.55, 0.70, 0.85, 1.00 and 1.15 s, all within the 1.5 s
  // advanced.
  const double pressed = sim.time() - 0.01;
  sim.release();
  sim.advance(1.5f);
  std::vector<double> drops;
  for (auto& e : sim.events(EventKind::Sound))
    if (e.obj == "Prazni") drops.push_back(e.time - pressed);
  ASSERT_EQ(drops.size(), 6u);
  for (size_t i = 0; i < drops.size(); ++i)
    EXPECT_NEAR(drops[i], 0.40 + 0.15 * i, 0.011) << "case " << i + 1;
}

// What the rod pushes out falls and lands on the floor line: a case for every fired chamber and
// a round for every live one, never more than the cylinder has chambers, each ringing once.
struct FallCase {
  const char* name;
  const char* model;
  std::vector<std::pair<int, int>> chambers;  // chamber, state
  int cases, rounds;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the struct's raw bytes.
void PrintTo(const FallCase& c, std::ostream* os) {
  *os << c.name;
}

class RevolverFallingCases : public ::testing::TestWithParam<FallCase> {};

TEST_P(RevolverFallingCases, EachFiredChamberDropsOneCaseThatLandsAndRings) {
  const FallCase& c = GetParam();
  RevolverSim sim(c.model);
  // The helper takes a braced list, which a vector cannot be passed as, so the chambers go in one
  // pair at a time and the counter adds up across the calls.
  for (auto [k, state] : c.chambers) setChambers({{k, state}});
  sim.latch();
  sim.tap("Ejector");
  sim.advance(0.5f);
  sim.tap("Ejector");  // again after the first drop, the rod still out: nothing more falls
  sim.advance(2.0f);
  EXPECT_EQ(sim.particlesEmitted("Cases"), c.cases);
  EXPECT_EQ(sim.particlesEmitted("Rounds"), c.rounds);
  EXPECT_EQ(sim.soundsPlayed("Cases"), c.cases) << "one ring a case";
  EXPECT_EQ(sim.soundsPlayed("Rounds"), c.rounds);
  for (auto [what, count] : {std::pair{"Cases", c.cases}, std::pair{"Rounds", c.rounds}}) {
    const auto& fx =
        sim.at(std::string("Gun/Tip/Body/") + what).require<ParticleEffect>("particles");
    // Checked before the loop, which would pass without testing anything if the particles had
    // already vanished.
    EXPECT_EQ(fx.particles().size(), static_cast<size_t>(count))
        << what << " all still lying there";
    for (const Particle& p : fx.particles()) {
      EXPECT_TRUE(p.resting) << what << " still moving";
      EXPECT_NEAR(p.position.y, fx.floorY, 0.05f) << what << " off the floor";
    }
  }
}

// Expected counts follow the chamber states, 2 for fired and 1 for live. In the first case
// chambers 1, 2, 5 and 6 give four cases, chamber 3 gives one round, and the unlisted chamber 4
// stays empty. In the five-chamber case, 1 and 5 give two cases and 2, 3 and 4 three rounds;
// counting the sixth record would make it four.
INSTANTIATE_TEST_SUITE_P(
    Models, RevolverFallingCases,
    ::testing::Values(
        FallCase{"FourFiredOneLiveOneEmpty", "1R", {{1, 2}, {2, 2}, {3, 1}, {5, 2}, {6, 2}}, 4, 1},
        FallCase{
            "SingleActionAllFired", "4R", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}, 6, 0},
        // A full reload marks a sixth record on a five-chamber cylinder; no sixth round falls.
        FallCase{"FiveChambersAfterAFullReload",
                 "3R",
                 {{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 1}},
                 2,
                 3},
        FallCase{"Empty", "5R", {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gunsim::test
