// [pistol] The six handgun templates: five pistols that differ in magazine and lever, and the
// simple pistol; each carries what the mechanism finds by name and plays by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/core/Collider.h"
#include "pistol/Control.h"
#include "pistol/Kontroler.h"
#include "pistol/gizmo.h"
#include "pistol/shakeRotate.h"
#include "tests/pistol/PistolTestSupport.h"

namespace gunsim::test {
namespace {

void expectStates(Object& o, const std::vector<std::string>& states) {
  const Animator* a = o.get<Animator>();
  ASSERT_NE(a, nullptr) << o.name();
  for (const std::string& s : states) EXPECT_TRUE(a->hasState(s)) << o.name() << " " << s;
}

TEST(HandgunTemplates, FivePistolsWithTheirOwnMagazinesAndLevers) {
  std::set<int> capacities;
  int bursts = 0, slidingTriggers = 0;
  std::set<std::string> frames;
  for (const char* n : {"1", "2", "3", "4", "5"}) {
    SCOPED_TRACE(std::string("handgun ") + n);
    Sim sim;
    PistolScreen gun(sim, n);
    ASSERT_NE(gun.gun().get<shakeRotate>(), nullptr);
    const Control& c = gun.pistol();
    capacities.insert(c.BulletNum);
    EXPECT_GE(c.BulletNum, 6);
    EXPECT_LE(c.BulletNum, 17);
    bursts += c.rafal;
    slidingTriggers += c.okidacSlide;
    frames.insert(gun.part("Telo/frame").get<SpriteRenderer>()->sprite->name);

    for (const char* s :
         {"TrigerAudio", "LockAudio", "BtrigerAudio", "ClipAudio", "RepetirStartAudio",
          "RepetirStopAudio", "OutSlide", "ShellFall", "BulletFall", "Click"}) {
      Object* o = sim.world().findObject(s);
      ASSERT_NE(o, nullptr) << s;
      EXPECT_TRUE(o->isDescendantOf(gun.gun())) << s;
      ASSERT_NE(o->get<AudioSource>(), nullptr) << s;
      EXPECT_NE(o->get<AudioSource>()->clip, nullptr) << s;
    }
    EXPECT_NE(gun.part("Telo").get<AudioSource>()->clip, nullptr) << "the shot";
    for (const char* e : {"SparkEFF", "SmokeEFF", "CauraEFF", "MetakEFF", "l4"})
      EXPECT_NE(gun.part(std::string("Telo/") + e).get<ParticleEffect>(), nullptr) << e;

    expectStates(gun.part("Telo"), {"shake"});
    expectStates(gun.part("Telo/okidac"), {"okidac", "okidacSlide", "okidacstop"});
    expectStates(gun.part("Telo/repetir"), {"start", "repetir", "stuckRep"});
    expectStates(gun.part("Telo/backTrig"), {"backtriger", "backtrigerStop"});
    expectStates(gun.part("Telo/kocnica"), {"kocnica", "kocnicaOff", "kocnicaRep"});
    expectStates(gun.part("Telo/sarzer"), {"sarzer", "sarzerStop"});
    for (const char* touched : {"okidac", "backTrig", "kocnica", "dugme", "repetir"})
      EXPECT_NE(gun.part(std::string("Telo/") + touched).get<BoxCollider>(), nullptr) << touched;

    // The slide rests at the gun's origin and its clips end at the drag's limits.
    const gizmo& g = *gun.part("Telo/repetir").get<gizmo>();
    EXPECT_FLOAT_EQ(g.XlockMin, 0);
    EXPECT_LT(g.XlockMax, -0.5f);
    gun.send("repetirDown");
    sim.advance(0.5f);
    EXPECT_FLOAT_EQ(gun.part("Telo/repetir").transform().localPosition().x, g.XlockMax);
    EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
  }
  EXPECT_EQ(capacities.size(), 5u) << "every magazine differs";
  EXPECT_EQ(frames.size(), 5u) << "every pistol looks different";
  EXPECT_GE(bursts, 2);
  EXPECT_GE(slidingTriggers, 1);
}

TEST(HandgunTemplates, SixIsTheSimplePistol) {
  Sim sim;
  GunScreen gun(sim, "6");
  EXPECT_EQ(sim.world().findObject("Telo"), nullptr) << "the panel's messages are not for it";
  ASSERT_NE(gun.part("Body").get<Kontroler>(), nullptr);
  expectStates(gun.part("Body"), {"shake", "iddle"});
  expectStates(gun.part("Body/okidac"), {"okidac", "okidacstop"});
  expectStates(gun.part("Body/repetir"), {"start", "repetir"});
  expectStates(gun.part("Body/backTrig"), {"backtriger", "backtrigerStop"});
  expectStates(gun.part("Body/kocnica"), {"kocnica", "kocnicaOff"});
  for (const char* t : {"fire", "caura", "metak"}) {
    Object& o = sim.world().instantiate(t, &gun.part("Body"));
    sim.advance(2.0f);
    EXPECT_FALSE(o.activeSelf()) << t << " is put away when its animation ends";
  }
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

}  // namespace
}  // namespace gunsim::test
