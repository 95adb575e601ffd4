// [pistol] The simple pistol of handgun 6: worked by touching its parts, it throws objects made
// from the "fire", "caura" and "metak" templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pistol/Kontroler.h"
#include "tests/pistol/PistolTestSupport.h"

namespace gunsim::test {
namespace {

// Counts objects made from a template by their exact name, so "fire" matches "fire(Clone)" only.
// The cast lets the helper take a const Sim although spawned() is called on a non-const one.
int spawnedCount(const Sim& sim, const std::string& name) {
  auto s = const_cast<Sim&>(sim).spawned();
  return static_cast<int>(std::count(s.begin(), s.end(), name + "(Clone)"));
}

TEST(SimplePistol, AShotFlashesThenThrowsACase) {
  Sim sim;
  GunScreen gun(sim, "6");
  ASSERT_EQ(Kontroler::brojmetkova, 1039);
  // Clearing here keeps what was recorded while the gun was set up out of the exact state lists
  // below.
  sim.clearRecords();
  sim.tap("okidac");
  EXPECT_EQ(spawnedCount(sim, "fire"), 1);
  EXPECT_EQ(sim.statesPlayed("Body/okidac"), (std::vector<std::string>{"okidacstop", "okidac"}));
  // The flash is there straight after the tap, while the case and the lower count are checked only
  // once the shot's routine has ended.
  sim.advance(0.5f);
  EXPECT_EQ(spawnedCount(sim, "caura"), 1);
  EXPECT_EQ(Kontroler::brojmetkova, 1038);
  // The hammer's routine ends at 0.2 s, the shot at 0.3 s.
  EXPECT_EQ(sim.statesPlayed("Body"), (std::vector<std::string>{"iddle", "shake"}));
  EXPECT_EQ(sim.statesPlayed("Body/repetir"), (std::vector<std::string>{"start", "repetir"}));
  EXPECT_EQ(sim.statesPlayed("Body/backTrig"),
            (std::vector<std::string>{"backtriger", "backtrigerStop", "backtriger"}));
  Object* flash = gun.part("Body").child("fire(Clone)");
  ASSERT_NE(flash, nullptr) << "made under the gun body";
}

TEST(SimplePistol, TwoSlideTouchesThrowACartridgeThenACase) {
  Sim sim;
  GunScreen gun(sim, "6");
  sim.tap("repetir");
  // The first touch leaves the slide back and costs a cartridge, 1039 to 1038.
  EXPECT_TRUE(Kontroler::repetirOn);
  EXPECT_EQ(spawnedCount(sim, "metak"), 1);
  EXPECT_EQ(Kontroler::brojmetkova, 1038);
  sim.clearRecords();
  sim.tap("okidac");  // slide back: a flash, but no shot
  sim.advance(0.5f);
  EXPECT_EQ(spawnedCount(sim, "fire"), 1);
  EXPECT_EQ(spawnedCount(sim, "caura"), 0);
  EXPECT_EQ(Kontroler::brojmetkova, 1038);
  // The second touch closes the slide and throws a case, but the count stays at 1038.
  sim.tap("repetir");
  EXPECT_FALSE(Kontroler::repetirOn);
  EXPECT_EQ(spawnedCount(sim, "caura"), 1);
  EXPECT_EQ(Kontroler::brojmetkova, 1038);
}

TEST(SimplePistol, TheLeverOnlyMovesItself) {
  Sim sim;
  GunScreen gun(sim, "6");
  sim.tap("kocnica");
  sim.tap("okidac");
  sim.advance(0.5f);
  // The lever is moved back only after the shot has ended, so it was on for the whole of it.
  sim.tap("kocnica");
  EXPECT_EQ(sim.statesPlayed("Body/kocnica"), (std::vector<std::string>{"kocnica", "kocnicaOff"}));
  EXPECT_EQ(Kontroler::brojmetkova, 1038) << "fires with the lever on";
}

TEST(SimplePistol, TheLastCartridgeThenTheSlideGoesBack) {
  Sim sim;
  GunScreen gun(sim, "6");
  // The count is static, so the test sets it directly; the frame that follows lets the cartridge
  // shown in the slide catch up.
  Kontroler::brojmetkova = 1;
  sim.frame();
  EXPECT_TRUE(gun.shown("Body/repetir/metakCev"));
  sim.tap("okidac");
  sim.tap("okidac");  // a quick second touch finds the same cartridge
  sim.advance(0.5f);
  // Both touches come before the first shot ends, yet the count must stop at 0 and not go to -1.
  EXPECT_EQ(Kontroler::brojmetkova, 0);
  EXPECT_EQ(spawnedCount(sim, "caura"), 1) << "one cartridge, one shot";
  EXPECT_FALSE(gun.shown("Body/repetir/metakCev"));
  sim.clearRecords();
  sim.tap("okidac");
  sim.advance(0.5f);
  EXPECT_EQ(spawnedCount(sim, "fire"), 0);
  // On an empty pistol the touch plays the slide's "start" state without a flash, and repetirOn
  // stays false although the slide was animated back.
  EXPECT_EQ(sim.statesPlayed("Body/repetir"), std::vector<std::string>{"start"});
  EXPECT_FALSE(Kontroler::repetirOn);
}

}  // namespace
}  // namespace gunsim::test
