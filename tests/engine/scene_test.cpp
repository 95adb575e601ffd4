// [engine] Objects, templates, messages, destruction, the registry and statics.
#include <gtest/gtest.h>

#include "engine/components/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Test component whose fields cover the kinds of value a spec can carry: a number into an int and
// into a float, a boolean, a text, a list, and references by path to an object and to a component
// on it. The two statics are shared by all instances, so they outlive any one object.
struct Gun : Behaviour {
  static inline int shots = 0;
  static inline std::string last = "none";
  int capacity = 0;
  float rate = 0;
  bool burst = false;
  std::string label;
  Ref<Object> slide;
  Ref<Animator> slideAnimator;
  std::vector<int> marks;
  std::string heard;

  void fire() { ++shots; }
  void callback(const std::string& arg) { heard = arg; }
  // Nothing is called "nothing", so find gives an empty reference and using it throws. The
  // Messages test needs that error to come from inside a receiver.
  void broken() { world().find("nothing")->setActive(false); }
};

// Specs, messages and static lookups reach the members by these strings, so renaming one here
// breaks the templates and tests that spell it. The member heard is left out because callback
// alone sets it.
GUNSIM_REGISTER(Gun) {
  c.field("capacity", &Gun::capacity)
      .field("rate", &Gun::rate)
      .field("burst", &Gun::burst)
      .field("label", &Gun::label)
      .field("slide", &Gun::slide)
      .field("slideAnimator", &Gun::slideAnimator)
      .field("marks", &Gun::marks);
  c.message("fire", &Gun::fire).message("callback", &Gun::callback).message("broken", &Gun::broken);
  c.statik("shots", &Gun::shots).statik("last", &Gun::last);
}

// A second receiver of "fire". Its count belongs to the instance, unlike Gun::shots, so a test can
// tell which component was called.
struct Listener : Behaviour {
  int fired = 0;
  void fire() { ++fired; }
};
GUNSIM_REGISTER(Listener) {
  c.message("fire", &Listener::fire);
}

// Builds the tree Gun > Telo > slide. The reference paths start below the root, hence "Telo/slide"
// and not "Gun/Telo/slide". The same path fills both slide and slideAnimator; the field's type
// decides whether the object or its Animator is stored.
ObjectSpec gunTemplate() {
  ObjectSpec slide = ObjectSpec::named("slide");
  slide.with(component("Animator"));
  ObjectSpec root = ObjectSpec::named("Gun");
  root.child(
      ObjectSpec::named("Telo")
          .with(component("Gun", {{"capacity", Value::number(17)},
                                  {"rate", Value::number(0.15)},
                                  {"burst", Value::boolean(true)},
                                  {"label", Value::string("M9")},
                                  {"slide", Value::string("Telo/slide")},
                                  {"slideAnimator", Value::string("Telo/slide")},
                                  {"marks", Value::list({Value::number(1), Value::number(2)})}}))
          .child(slide));
  return root;
}

TEST(Templates, InstancesAreNamedCloneAndGetTheirFields) {
  Sim sim;
  sim.assets().addTemplate("7", gunTemplate());
  Object& parent = sim.world().createObject("GameControl");
  Object& gun = sim.world().instantiate("7", &parent);
  // The name comes from the key the template was added under, "7", and not from its root spec,
  // which is called "Gun".
  EXPECT_EQ(gun.name(), "7(Clone)");
  EXPECT_EQ(gun.parent(), &parent);
  Gun* g = gun.findPath("Telo")->get<Gun>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->capacity, 17);
  EXPECT_FLOAT_EQ(g->rate, 0.15f);
  EXPECT_TRUE(g->burst);
  EXPECT_EQ(g->label, "M9");
  // References must resolve inside the new instance, so they are compared with objects found below
  // this very gun.
  EXPECT_EQ(g->slide.get(), gun.findPath("Telo/slide"));
  EXPECT_EQ(g->slideAnimator.get(), gun.findPath("Telo/slide")->get<Animator>());
  EXPECT_EQ(g->marks, (std::vector<int>{1, 2}));
  // One entry for the whole instance: its children are not listed, nor is GameControl, which was
  // made by createObject.
  EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"7(Clone)"}));
  EXPECT_EQ(gun.findPath("Telo/slide")->instancePath(), "Telo/slide");
}

TEST(Templates, BadFieldsAndUnknownTemplatesFailTheOperation) {
  Sim sim;
  ObjectSpec bad = ObjectSpec::named("x");
  // The 12 is the value's source line; it returns in the error text after the file name given to
  // addTemplate.
  bad.with(component("Gun", {{"capacity", Value::string("many", 12)}}));
  sim.assets().addTemplate("bad", bad, "templates/bad.yaml");
  EXPECT_THROW(sim.world().instantiate("nope"), GameError);
  try {
    sim.world().instantiate("bad");
    FAIL();
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "templates/bad.yaml:12: expected a number, found a text");
  }
}

// Components join the world's lists when they are added, while the tree is still being built; a
// tree thrown away half-built must take them out again, or the next frame's picking, drawing and
// ticking reach freed memory.
TEST(Templates, ATreeThatIsNeverAttachedLeavesNothingInTheWorld) {
  // The root's components are all valid; the failure comes from the child, whose slide names a
  // path that does not exist. The tree that fails therefore has a collider, a camera and an
  // animator to take back out.
  ObjectSpec broken = ObjectSpec::named("Broken");
  broken.with(component("BoxCollider")).with(component("Camera")).with(component("Animator"));
  broken.child(ObjectSpec::named("Part")
                   .with(component("BoxCollider"))
                   .with(component("Gun", {{"slide", Value::string("Nowhere", 7)}})));
  ObjectSpec whole = ObjectSpec::named("Whole");
  whole.with(component("BoxCollider")).with(component("Camera")).with(component("Gun"));

  struct Way {
    const char* name;
    void (*build)(Sim&);
  } ways[] = {
      {"an instance whose field fails",
       [](Sim& sim) { EXPECT_THROW(sim.world().instantiate("broken"), GameError); }},
      {"a scene whose field fails",
       [](Sim& sim) {
         sim.world().loadScene("Broken");
         // loadScene only requests the change, so the bad field comes to light during this frame
         // and not as an exception at the call.
         sim.frame();
         EXPECT_EQ(sim.world().rootCount(), 0u);
       }},
      {"a built tree dropped unattached",
       [](Sim& sim) { sim.assets().buildTemplate(sim.world(), "whole").reset(); }},
  };
  for (const Way& way : ways) {
    Sim sim;
    sim.assets().addTemplate("broken", broken, "templates/broken.yaml");
    sim.assets().addTemplate("whole", whole, "templates/whole.yaml");
    sim.assets().addScene({.name = "Broken",
                           .buildIndex = 0,
                           .roots = {broken},
                           .file = "scenes/Broken.yaml",
                           .folders = {}});
    way.build(sim);
    EXPECT_TRUE(sim.world().list<BoxCollider>().empty()) << way.name;
    EXPECT_TRUE(sim.world().list<Camera>().empty()) << way.name;
    EXPECT_EQ(sim.world().mainCamera(), nullptr) << way.name;
    // The lists were checked above; the pointer and two more frames now run the loops that would
    // touch a leftover entry.
    sim.world().input().setPointer({640, 360}, true);
    sim.frames(2);
  }
}

TEST(Objects, FindSkipsInactiveObjectsAndTagsFindAll) {
  Sim sim;
  World& w = sim.world();
  Object& a = w.createObject("Telo");
  a.setActive(false);
  Object& holder = w.createObject("holder");
  Object& b = w.createObject("Telo", &holder);
  b.setTag("GUNS");
  w.createObject("other").setTag("GUNS");
  // The first Telo is inactive, so the search passes over it and finds the one under holder.
  EXPECT_EQ(w.find("Telo").get(), &b);
  // Switching off the parent hides b as well, though b's own flag was never changed.
  holder.setActive(false);
  EXPECT_FALSE(w.find("Telo"));
  EXPECT_THROW(w.find("Telo")->name(), GameError);
  a.setActive(true);
  EXPECT_EQ(w.find("Telo").get(), &a);
  // Two objects carry the tag, but b still sits under the inactive holder, which leaves "other".
  EXPECT_EQ(w.findAllWithTag("GUNS").size(), 1u);
}

TEST(Objects, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
  Sim sim;
  World& w = sim.world();
  Object& menu = w.createObject("Menu(Clone)");
  Object& item = w.createObject("item", &menu);
  // A Ref turns false once its object is gone, while the plain references menu and item dangle
  // after the frame. That is why itemRef is what gets tested below.
  Ref<Object> itemRef(&item);
  w.destroy(menu);
  EXPECT_TRUE(itemRef) << "still there until the frame ends";
  EXPECT_EQ(w.find("Menu(Clone)").get(), &menu);
  sim.frame();
  EXPECT_FALSE(itemRef);
  EXPECT_FALSE(w.find("Menu(Clone)"));
  // The record names the destroyed root; the item that went with it adds no entry.
  EXPECT_EQ(sim.destroyed(), (std::vector<std::string>{"Menu(Clone)"}));
}

TEST(Objects, ParentingKeepsTheWorldPlacementOrNot) {
  Sim sim;
  World& w = sim.world();
  Object& p = w.createObject("p");
  p.transform().setLocalPosition({10, 0, 0});
  p.transform().setLocalEulerAngles({0, 0, 90});
  Object& c = w.createObject("c");
  c.transform().setLocalPosition({1, 2, 3});
  // With true the world position stays (1, 2, 3), so the local one must change: (-9, 2, 3) from
  // the parent, turned back by 90 degrees, is (2, 9, 3).
  c.setParent(&p, true);
  Vec3 kept = c.transform().position();
  EXPECT_NEAR(kept.x, 1, 1e-4);
  EXPECT_NEAR(kept.y, 2, 1e-4);
  EXPECT_NEAR(kept.z, 3, 1e-4);
  Object& d = w.createObject("d");
  d.transform().setLocalPosition({1, 0, 0});
  // With false the local position stays (1, 0, 0). The parent's quarter turn about z makes it (0,
  // 1, 0), and adding the parent's (10, 0, 0) gives (10, 1, 0).
  d.setParent(&p, false);
  Vec3 moved = d.transform().position();
  EXPECT_NEAR(moved.x, 10, 1e-4);
  EXPECT_NEAR(moved.y, 1, 1e-4);
}

TEST(Messages, EveryReceiverOfTheObjectRunsAndUnknownNamesAreErrors) {
  Sim sim;
  Object& telo = sim.world().createObject("Telo");
  telo.add<Gun>();
  auto& l = telo.add<Listener>();
  // The result tells whether a receiver was found, not whether it succeeded: "jump" below gives
  // false, while "broken" gives true although it throws.
  EXPECT_TRUE(telo.sendMessage("fire"));
  EXPECT_EQ(Gun::shots, 1);
  EXPECT_EQ(l.fired, 1);
  EXPECT_TRUE(telo.sendMessage("callback", std::string("true")));
  EXPECT_EQ(telo.get<Gun>()->heard, "true");
  EXPECT_FALSE(telo.sendMessage("jump"));
  EXPECT_TRUE(telo.sendMessage("broken")) << "an error in a receiver is logged, not thrown";
  EXPECT_EQ(sim.errors(), (std::vector<std::string>{"SendMessage jump has no receiver on Telo!",
                                                    "missing object nothing"}));
}

TEST(Statics, AreReadableByNameAndResetBetweenTests) {
  {
    Sim sim;
    Gun::shots = 9;
    Gun::last = "changed";
    EXPECT_EQ(Registry::readStatic("Gun.shots")->asInt(), 9);
    EXPECT_EQ(Registry::readStatic("Gun.last")->asString(), "changed");
  }
  // Statics belong to the process, so without a reset the 9 and "changed" from the block above
  // would leak into later tests. Their declared initial values must be back once a new Sim exists.
  Sim next;
  EXPECT_EQ(Gun::shots, 0);
  EXPECT_EQ(Gun::last, "none");
  EXPECT_FALSE(Registry::readStatic("Gun.nothing"));
}

TEST(Scenes, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
  Sim sim;
  SceneSpec splash{.name = "Splash",
                   .buildIndex = 0,
                   .roots = {ObjectSpec::named("logo")},
                   .file = {},
                   .folders = {}};
  SceneSpec start{.name = "Start",
                  .buildIndex = 1,
                  .roots = {ObjectSpec::named("panel")},
                  .file = {},
                  .folders = {}};
  sim.assets().addScene(splash);
  sim.assets().addScene(start);
  sim.world().loadScene(0);
  sim.frame();
  EXPECT_EQ(sim.world().sceneName(), "Splash");
  EXPECT_EQ(sim.world().previousSceneName(), "") << "the run's first scene";
  auto load = sim.world().loadSceneInBackground("Start");
  sim.frames(5);
  EXPECT_EQ(sim.world().sceneName(), "Splash") << "held until activation is allowed";
  // A finished background load waits at 0.9 until allowActivation is set; the remaining step is
  // the switch itself, made in the next frame.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  load->allowActivation = true;
  sim.frame();
  EXPECT_TRUE(load->done());
  EXPECT_EQ(sim.world().sceneName(), "Start");
  EXPECT_EQ(sim.world().previousSceneName(), "Splash");
  EXPECT_TRUE(sim.world().find("panel"));
  EXPECT_FALSE(sim.world().find("logo"));
  // The failed load must not shift the names along: had it counted as a scene change, the previous
  // scene would now be "Start".
  sim.world().loadScene("Nowhere");
  sim.frame();
  EXPECT_EQ(sim.world().previousSceneName(), "Splash") << "a scene that failed to load is none";
}

// The count is static so that it adds up ticks from all objects, including any left over from a
// replaced scene.
struct Ticker : Behaviour {
  static inline int ticks = 0;
  void update() override { ++ticks; }
};
GUNSIM_REGISTER(Ticker) {
  c.statik("ticks", &Ticker::ticks);
}

// A scene replaced while its behaviours ran must leave nothing of them in the frame loop.
TEST(Scenes, BehavioursOfTheNewSceneRunAfterTheOldOnesAreGone) {
  Sim sim;
  ObjectSpec ticking = ObjectSpec::named("t");
  ticking.with(component("Ticker"));
  sim.assets().addScene({"A", 0, {ticking}, {}, {}});
  sim.assets().addScene({"B", 1, {ticking, ticking}, {}, {}});
  sim.world().loadScene("A");
  sim.frames(3);
  sim.world().loadScene("B");
  sim.frame();
  // Cleared after the frame that makes the switch, so that just the two frames below are counted.
  Ticker::ticks = 0;
  sim.frames(2);
  // Two tickers in B over two frames make 4; a survivor from A would raise it to 6.
  EXPECT_EQ(Ticker::ticks, 4);
}

}  // namespace
}  // namespace gunsim
