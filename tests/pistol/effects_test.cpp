// [pistol] The ejected case and the muzzle flash templates, and the jam: what the pistol does
// while the jam flag is set, and how working the slide clears it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"
#include "pistol/caura.h"
#include "tests/pistol/PistolTestSupport.h"

namespace gunsim::test {
namespace {

TEST(PistolCase, EachFlightComesUpAboutAThirdOfTheTime) {
  Sim sim(7);
  sim.setAssets(gameContent());
  Object& body = sim.world().createObject("Body");
  const int n = 900;
  std::map<std::string, int> flights;
  for (int i = 0; i < n; ++i) {
    Object& c = sim.world().instantiate("caura", &body);
    flights[c.get<Animator>()->currentState()]++;
    sim.world().destroy(c);
  }
  sim.frame();
  ASSERT_EQ(flights.size(), 3u);
  for (const char* state : {"caura", "caura2", "caura3"}) {
    SCOPED_TRACE(state);
    EXPECT_NEAR(flights[state], n / 3, 60);  // over four standard deviations
  }
}

TEST(PistolCase, RingsWhenItLandsAndFollowsSlowMotionAndTheMirror) {
  for (bool slow : {false, true}) {
    Sim sim;
    sim.setAssets(gameContent());
    _gameControl::slowmo = slow;
    _gameControl::mirror = slow;
    Object& body = sim.world().createObject("Body");
    const long f0 = sim.frameCount();
    Object& c = sim.world().instantiate("caura", &body);
    EXPECT_FLOAT_EQ(c.transform().localScale().x, slow ? -1.0f : 1.0f);
    sim.advance(1.0f);
    const std::vector<Event> sounds = sim.events(EventKind::Sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].frame - f0, framesUntil(0.6));
    EXPECT_FLOAT_EQ(static_cast<float>(sounds[0].value), slow ? 0.5f : 1.0f);
  }
}

TEST(PistolFlash, FollowsTheMirror) {
  for (bool mirrored : {false, true}) {
    Sim sim;
    sim.setAssets(gameContent());
    _gameControl::mirror = mirrored;
    Object& f = sim.world().instantiate("fire", &sim.world().createObject("Body"));
    EXPECT_FLOAT_EQ(f.transform().localScale().x, mirrored ? -1.0f : 1.0f);
  }
}

// A jam during a shot: the slide hangs open; the trigger is dry; pressing the slide clears it.
TEST(PistolJam, HoldsTheSlideUntilTheSlideIsWorked) {
  Sim sim;
  PistolScreen gun(sim);
  const int capacity = gun.pistol().BulletNum;
  gun.load();
  sim.press("okidac");
  Control::stuck = true;  // before the gas step
  sim.release();
  sim.advance(0.3f);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), (std::vector<std::string>{"start", "stuckRep"}));
  EXPECT_FLOAT_EQ(gun.part("Telo/repetir").get<Animator>()->speed(), 0.5f);
  EXPECT_EQ(sim.soundsPlayed("RepetirStopAudio"), 1);
  EXPECT_TRUE(Control::repetirOn);
  EXPECT_FALSE(gun.shown("Telo/cauraObj"));

  // A case made now sticks in the port.
  Object& stuckCase = sim.world().instantiate("caura", &gun.part("Telo"));
  EXPECT_EQ(stuckCase.get<Animator>()->currentState(), "Stuck");
  Ref<Object> stuckRef(&stuckCase);

  sim.tap("okidac");
  EXPECT_EQ(Control::brojmetkova, capacity - 1) << "dry while jammed";

  sim.clearRecords();
  const long f0 = sim.frameCount();
  sim.press("repetir");  // the slide drag sends "recoil" instead of arming
  EXPECT_FALSE(Control::stuck);
  EXPECT_EQ(sim.soundsPlayed("OutSlide"), 1);
  EXPECT_EQ(sim.particlesEmitted("CauraEFF"), 1);
  EXPECT_EQ(sim.statesPlayed("Telo/repetir"), std::vector<std::string>{"repetir"});
  EXPECT_TRUE(gun.part("Telo/repetir").get<Animator>()->enabled()) << "no drag was armed";
  sim.release();
  sim.advance(1.5f);
  EXPECT_FALSE(Control::repetirOn) << "0.1 s later the slide has run forward";
  EXPECT_EQ(eventFrames(sim, EventKind::Sound, "ShellFall", f0).back(), framesUntil(1.2))
      << "the case thrown out by the clearing lands too";
  EXPECT_FALSE(stuckRef) << "the stuck case goes when the jam clears";

  sim.clearRecords();
  sim.tap("okidac");
  EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15);
}

}  // namespace
}  // namespace gunsim::test
