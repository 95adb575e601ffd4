// [engine] The frame order, execution order, start timing and the error boundary.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/render/Overlay.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Checks the order in which the world calls a behaviour's hooks, by having them append to this one
// shared list and comparing it after each frame. Recorder writes an entry for each hook and for
// each resumption of its routine, while Late and Early add updates with a registered class order.
// The list outlives the tests, so the fixture empties it before each one. The last test needs no
// list: it counts updates and logged errors.
std::vector<std::string> trail;

struct Recorder : Behaviour {
  std::string id = "r";
  void onCreate() override { trail.push_back(id + ".create"); }
  void onEnable() override { trail.push_back(id + ".enable"); }
  // The routine runs up to its first wait within this call and records nothing yet, so its first
  // entry comes one frame later.
  void start() override {
    trail.push_back(id + ".start");
    startRoutine(routine());
  }
  void update() override { trail.push_back(id + ".update"); }
  void afterUpdate() override { trail.push_back(id + ".after"); }
  // Called twice a frame, first for layout and then for repaint.
  void onOverlay(Overlay& o) override {
    trail.push_back(id + (o.pass() == OverlayPass::Layout ? ".layout" : ".repaint"));
  }
  void onDisable() override { trail.push_back(id + ".disable"); }
  void onDestroy() override { trail.push_back(id + ".destroy"); }
  Routine routine() {
    for (;;) {
      co_await nextFrame();
      trail.push_back(id + ".frame");
      co_await endOfFrame();
      trail.push_back(id + ".endOfFrame");
    }
  }
};

struct Late : Behaviour {
  void update() override { trail.push_back("late.update"); }
};
struct Early : Behaviour {
  void update() override { trail.push_back("early.update"); }
};

// Recorder has no registration and takes the default order, which falls between -5 and 10.
GUNSIM_REGISTER(Late) {
  c.order(10);
}
GUNSIM_REGISTER(Early) {
  c.order(-5);
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { trail.clear(); }
  Sim sim;
};

TEST_F(FrameTest, StepsRunInTheFixedOrder) {
  Object& o = sim.world().createObject("o");
  o.add<Recorder>();
  // Adding to an active object creates and enables at once; start waits for the next frame.
  EXPECT_EQ(trail, (std::vector<std::string>{"r.create", "r.enable"}));
  trail.clear();
  sim.frame();
  // The routine starts inside start and waits for the next frame; end-of-frame comes after drawing.
  EXPECT_EQ(trail,
            (std::vector<std::string>{"r.start", "r.update", "r.after", "r.layout", "r.repaint"}));
  trail.clear();
  sim.frame();
  EXPECT_EQ(trail, (std::vector<std::string>{"r.update", "r.frame", "r.after", "r.layout",
                                             "r.repaint", "r.endOfFrame"}));
  trail.clear();
  sim.world().destroy(o);
  EXPECT_TRUE(trail.empty()) << "destroy waits for the end of the frame";
  sim.frame();
  EXPECT_EQ(trail.back(), "r.destroy");
  EXPECT_EQ(trail[trail.size() - 2], "r.disable");
}

TEST_F(FrameTest, UpdatesRunByClassOrderThenCreationOrder) {
  Object& o = sim.world().createObject("o");
  // The last to update is added first, so that order of creation alone would fail the test.
  o.add<Late>();
  auto& a = o.add<Recorder>();
  // The ids are set after add, so create and enable are still recorded under "r"; only the later
  // updates carry the new names.
  a.id = "a";
  o.add<Early>();
  auto& b = sim.world().createObject("p").add<Recorder>();
  b.id = "b";
  sim.frame();
  trail.clear();
  sim.frame();
  std::vector<std::string> updates;
  for (auto& t : trail)
    if (t.ends_with(".update")) updates.push_back(t);
  EXPECT_EQ(updates,
            (std::vector<std::string>{"early.update", "a.update", "b.update", "late.update"}));
}

TEST_F(FrameTest, InactiveObjectsCreateOnlyWhenFirstActivated) {
  Object& o = sim.world().createObject("o");
  // Must come before add, which would otherwise call create and enable at once.
  o.setActive(false);
  o.add<Recorder>();
  sim.frame();
  EXPECT_TRUE(trail.empty());
  o.setActive(true);
  sim.frame();
  EXPECT_EQ(trail[0], "r.create");
  EXPECT_EQ(trail[2], "r.start");
  trail.clear();
  o.setActive(false);
  sim.frame();
  EXPECT_EQ(trail, (std::vector<std::string>{"r.disable"})) << "its routine ended with its object";
}

// A step that needs a missing object throws; only that step ends.
struct NeedsMissing : Behaviour {
  // Stays 0, because the error leaves update before the increment.
  int reached = 0;
  void update() override {
    Ref<Object> gone = world().find("nowhere");
    gone->setActive(false);
    ++reached;
  }
};
struct Counter : Behaviour {
  int updates = 0;
  void update() override { ++updates; }
};

TEST_F(FrameTest, AMissingObjectEndsOnlyItsOwnStep) {
  Object& o = sim.world().createObject("o");
  auto& failing = o.add<NeedsMissing>();
  // Added after the failing one on the same object, so it would miss its updates if the error
  // ended the whole frame.
  auto& next = o.add<Counter>();
  sim.frames(3);
  EXPECT_EQ(failing.reached, 0);
  EXPECT_EQ(next.updates, 3);
  // One error for each of the three frames: the failing behaviour is not switched off and tries
  // again.
  ASSERT_EQ(sim.errors().size(), 3u);
  EXPECT_EQ(sim.errors()[0], "missing object nowhere");
}

}  // namespace
}  // namespace gunsim
