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

// ASSERT_NE returns from this helper only, so the calling test goes on to its next check when the
// Animator is absent.
void expectStates(Object& o, const std::vector<std::string>& states) {
  const Animator* a = o.get<Animator>();
  ASSERT_NE(a, nullptr) << o.name();
  for (const std::string& s : states) EXPECT_TRUE(a->hasState(s)) << o.name() << " " << s;
}

TEST(HandgunTemplates, FivePistolsWithTheirOwnMagazinesAndLevers) {
  // The sets gather one entry per handgun across the loop, so a size of 5 after it proves that no
  // two pistols share a magazine capacity or a frame sprite.
  std::set<int> capacities;
  int bursts = 0, slidingTriggers = 0;
  std::set<std::string> frames;
  for (const char* n : {"1", "2", "3", "4", "5"}) {
    SCOPED_TRACE(std::string("handgun ") + n);
    // Each handgun gets its own Sim, so the searches by name below cannot meet the parts of
    // another template.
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
      // The search covers the whole world, so the descendant check catches another object of the
      // same name being found in place of the gun's own sound.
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
    // The press plays the slide's clip without a drag. Its end has to match XlockMax, or a slide
    // moved by the clip and one moved by the pointer would stop at different places.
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
  // Kontroler on Body drives this one, where the five others have Control, and no kocnicaRep or
  // stuckRep state is asked of its parts.
  ASSERT_NE(gun.part("Body").get<Kontroler>(), nullptr);
  expectStates(gun.part("Body"), {"shake", "iddle"});
  expectStates(gun.part("Body/okidac"), {"okidac", "okidacstop"});
  expectStates(gun.part("Body/repetir"), {"start", "repetir"});
  expectStates(gun.part("Body/backTrig"), {"backtriger", "backtrigerStop"});
  expectStates(gun.part("Body/kocnica"), {"kocnica", "kocnicaOff"});
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// What the simple pistol throws goes 1.5 s after it is made, so a long session does not pile up
// objects; made while the pistol is jammed, it stays (a case stuck in the port).
TEST(HandgunTemplates, TheSimplePistolsThrownObjectsGoUnlessMadeInAJam) {
  for (bool jammed : {false, true}) {
    for (const char* t : {"fire", "caura", "metak"}) {
      Sim sim;
      GunScreen gun(sim, "6");
      // Set before the object is made, since the state at that moment decides whether it stays.
      Control::stuck = jammed;
      // The Ref turns false once the object is destroyed, which makes it the test for being gone.
      Ref<Object> thrown = &sim.world().instantiate(t, &gun.part("Body"));
      // 1.45 s ends just before the 1.5 s lifetime and 1.55 s just after it; the further 3 s show
      // that one made in a jam stays well beyond it.
      sim.advance(1.45f);
      EXPECT_TRUE(thrown) << t;
      sim.advance(0.1f);
      EXPECT_EQ(static_cast<bool>(thrown), jammed) << t << (jammed ? " in a jam" : "");
      sim.advance(3.0f);
      EXPECT_EQ(static_cast<bool>(thrown), jammed) << t << (jammed ? " in a jam" : "");
      EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
    }
  }
}

TEST(SimplePistol, ALongSessionLeavesNothingOfItsShotsBehind) {
  Sim sim;
  GunScreen gun(sim, "6");
  for (int shot = 0; shot < 40; ++shot) {
    sim.tap("okidac");
    sim.advance(0.4f);
    // Shots 0, 5 and so on up to 35 make 8 rounds with two slide taps each, so the least number of
    // objects made is 40 + 40 + 8 + 8 = 96.
    if (shot % 5 == 0) {
      sim.tap("repetir");  // a cartridge out
      sim.tap("repetir");  // and a case
    }
  }
  // Proves that objects were made at all, or the search below would pass on an idle pistol.
  EXPECT_GE(sim.spawned().size(), 96u) << "40 flashes and 40 cases, 8 cartridges and 8 cases";
  // Longer than the 1.5 s lifetime, so even the objects of the last shot are due to be gone.
  sim.advance(2.0f);
  Object& body = gun.part("Body");
  for (size_t i = 0; i < body.childCount(); ++i)
    for (const char* t : {"fire(Clone)", "caura(Clone)", "metak(Clone)"})
      EXPECT_NE(body.child(i).name(), t);
}

}  // namespace
}  // namespace gunsim::test
