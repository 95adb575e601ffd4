// [engine] Timed routines: the wait rule, stopping, ownership, delayed calls.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Tests routines and delayed calls by starting them on this behaviour, running a known number of
// frames and reading what it or the test's locals recorded. The frame number kept by waitOnce
// checks the exact wake time, and the shared counter shows how often tickers and delayed calls
// ran. The rest covers stopping by name or member, the end of a routine with its object or on an
// error, and names registered twice.
struct Waiter : Behaviour {
  long doneFrame = -1;
  int resumed = 0;
  float wait = 0.212f;
  Routine waitOnce() {
    co_await seconds(wait);
    doneFrame = world().time().frameCount;
  }
  Routine ticker() {
    for (;;) {
      co_await nextFrame();
      ++resumed;
    }
  }
  void later() { ++resumed; }
};

// waitOnce is left out, and the test that starts an unregistered member relies on that.
GUNSIM_REGISTER(Waiter) {
  c.routine("ticker", &Waiter::ticker);
  c.message("later", &Waiter::later);
}

// The frame is the expected frameCount on waking, with the first frame counted as 0.
struct WaitCase {
  float seconds;
  float timeScale;
  long frame;
};

class WaitRule : public ::testing::TestWithParam<WaitCase> {};

// A wait of s started at t0 resumes on the first frame whose game time is at least t0 + s.
TEST_P(WaitRule, ResumesOnTheFirstFrameAtOrPastTheWakeTime) {
  Sim sim;
  sim.world().setTimeScale(GetParam().timeScale);
  auto& w = sim.world().createObject("w").add<Waiter>();
  w.wait = GetParam().seconds;
  w.startRoutine(w.waitOnce());
  // Must go past the latest expected frame, 300, or doneFrame would stay -1. At scale 0.2 a frame
  // adds 1/300 s of game time: frame 63 gives 0.21, short of 0.212, and frame 64 gives 0.2133.
  sim.frames(400);
  EXPECT_EQ(w.doneFrame, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Engine, WaitRule,
                         ::testing::Values(WaitCase{0.212f, 1, 13},     // 13/60 = 0.2167
                                           WaitCase{0.25f, 1, 15},      // exactly on a frame
                                           WaitCase{0.212f, 0.2f, 64},  // five times as long
                                           WaitCase{0.0f, 1, 0},        // due in the frame it began
                                           WaitCase{1.0f, 0.2f, 300}),
                         [](const auto& info) {
                           return test::caseName("Wait", info.param.seconds, "sAtScale",
                                                 info.param.timeScale);
                         });

TEST(Routines, CodeBeforeTheFirstWaitRunsInsideTheStartCall) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  int before = 0;
  // The lambda needs a name that lives on: a coroutine reads its captures from the lambda object,
  // so a temporary one would leave them dangling after the first wait.
  auto r = [&]() -> Routine {
    ++before;
    co_await nextFrame();
    ++before;
  };
  w.startRoutine(r());
  EXPECT_EQ(before, 1);
  sim.frames(2);
  EXPECT_EQ(before, 2);
}

// A routine started by its member carries its registered name: stopping by the member or by the
// name ends every instance of it and nothing else.
TEST(Routines, StopByMemberOrNameEndsEveryInstanceOfThatRoutine) {
  for (bool byMember : {true, false}) {
    SCOPED_TRACE(byMember ? "by member" : "by name");
    Sim sim;
    auto& w = sim.world().createObject("w").add<Waiter>();
    w.startRoutine(&Waiter::ticker);
    w.startRoutine("ticker");
    w.startRoutine(w.ticker());  // the same code, started without a name
    sim.frames(2);               // a frame wait begun before frame 0 resumes in frame 1
    EXPECT_EQ(w.resumed, 3);
    // Two of the three tickers carry the name; the one started from a plain call is counted only
    // in the total.
    EXPECT_EQ(w.runningRoutines(&Waiter::ticker), 2);
    if (byMember)
      w.stopRoutine(&Waiter::ticker);
    else
      w.stopRoutine("ticker");
    EXPECT_EQ(w.runningRoutines("ticker"), 0);
    EXPECT_EQ(w.runningRoutines(), 1);
    // The two named ones are gone, so two more frames add 2 to the 3 already counted, not 6.
    sim.frames(2);
    EXPECT_EQ(w.resumed, 5) << "only the unnamed one goes on";
    EXPECT_TRUE(sim.errors().empty());
  }
}

// A misspelt or unregistered routine cannot fail silently: each is an error in the log, and
// nothing starts or stops.
TEST(Routines, ANameOrMemberThatNoRegisteredRoutineBearsLogsAnError) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  w.startRoutine(&Waiter::ticker);
  w.startRoutine("nope");
  w.stopRoutine("tickr");
  w.startRoutine(&Waiter::waitOnce);
  // Asking for a count by an unknown name logs as well, which makes the fourth error below.
  EXPECT_EQ(w.runningRoutines("tickr"), 0);
  EXPECT_EQ(sim.errors(), (std::vector<std::string>{
                              "no routine named nope on Waiter",
                              "no routine named tickr on Waiter",
                              "a routine of Waiter that its registration does not name",
                              "no routine named tickr on Waiter",
                          }));
  EXPECT_EQ(w.runningRoutines(), 1) << "the ticker alone runs";
}

TEST(Registry, ANameRegisteredTwiceIsRefusedBeforeAnythingLoads) {
  struct Twice : Behaviour {
    int a = 0;
    Routine r() { co_return; }
    void m() {}
  };
  // The class info is filled by hand, since this local class has no registration of its own.
  ClassInfo& info = classInfoOf<Twice>();
  info.name = "Twice";
  ClassBuilder<Twice> c(info);
  c.field("a", &Twice::a).field("a", &Twice::a);
  // Fields and messages clash by name, routines also by member: "r2" is a new name, but a member
  // started without a name must lead to a single one.
  c.routine("r", &Twice::r).routine("r2", &Twice::r);
  c.message("m", &Twice::m).message("m", &Twice::m);
  EXPECT_EQ(info.duplicates, (std::vector<std::string>{"Twice: field a registered twice",
                                                       "Twice: routine r2 registered twice",
                                                       "Twice: message m registered twice"}));
}

TEST(Routines, ARoutineEndsWithItsObjectAndNeverResumes) {
  Sim sim;
  Object& o = sim.world().createObject("w");
  auto& w = o.add<Waiter>();
  bool resumedAfter = false;
  auto r = [&]() -> Routine {
    co_await seconds(0.1f);
    resumedAfter = true;
  };
  w.startRoutine(r());
  w.startRoutine("ticker");
  // Taken once both routines are waiting; the difference of 2 below holds whatever else the
  // scheduler contains.
  size_t before = sim.world().scheduler().size();
  sim.world().destroy(o);
  // 30 frames are 0.5 s, well past the 0.1 s at which the routine would have resumed.
  sim.frames(30);
  EXPECT_FALSE(resumedAfter);
  EXPECT_EQ(sim.world().scheduler().size(), before - 2);
}

TEST(Routines, ARoutineMayStopItselfAndAwaitAnother) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  std::vector<int> steps;
  // Filled in only when startRoutine returns. The wait in inner guarantees that this happens
  // before outer uses it to stop itself.
  RoutineId self;
  auto inner = [&]() -> Routine {
    steps.push_back(1);
    co_await seconds(0.05f);
    steps.push_back(2);
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    steps.push_back(3);
    w.stopRoutine(self);
    // The stopped routine gets no further than this wait, so step 4 never comes.
    co_await nextFrame();
    steps.push_back(4);
  };
  self = w.startRoutine(outer());
  sim.frames(10);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.runningRoutines(), 0);
}

TEST(Routines, AnErrorInARoutineEndsItAndIsLogged) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  bool after = false;
  auto r = [&]() -> Routine {
    co_await nextFrame();
    sim.world().instantiate("NoSuchTemplate");
    after = true;
  };
  w.startRoutine(r());
  sim.frames(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(sim.errors(),
            (std::vector<std::string>{"Instantiate: no template named \"NoSuchTemplate\""}));
  EXPECT_EQ(w.runningRoutines(), 0);
}

TEST(Routines, UntilAndPendingWaitForTheirCondition) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  bool ready = false;
  long resumedAt = -1;
  auto r = [&]() -> Routine {
    co_await until([&] { return ready; });
    resumedAt = sim.world().time().frameCount;
  };
  w.startRoutine(r());
  // These are frames 0 to 4, so the first frame that finds the condition true is number 5.
  sim.frames(5);
  ready = true;
  sim.frame();
  EXPECT_EQ(resumedAt, 5);
}

TEST(DelayedCalls, RunAfterTheirDelayAndCanBeCancelled) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  // Both calls wait under one name. The first 0.2 s let only the earlier one run, and the cancel
  // then drops the one due at 0.5 s.
  w.invoke("later", 0.1f);
  w.invoke("later", 0.5f);
  EXPECT_TRUE(w.isInvoking("later"));
  sim.advance(0.2f);
  EXPECT_EQ(w.resumed, 1);
  w.cancelInvoke("later");
  sim.advance(1);
  EXPECT_EQ(w.resumed, 1);
  // A name with no message behind it ends up as a logged error and does not stop the frame.
  w.invoke("missing", 0);
  sim.frame();
  EXPECT_EQ(
      sim.errors(),
      (std::vector<std::string>{"Trying to Invoke method: Waiter.missing couldn't be called."}));
}

}  // namespace
}  // namespace gunsim
