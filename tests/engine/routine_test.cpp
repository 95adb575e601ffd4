// [engine] Timed routines: the wait rule, stopping, ownership, delayed calls.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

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

GUNSIM_REGISTER(Waiter) {
  c.routine("ticker", &Waiter::ticker);
  c.message("later", &Waiter::later);
}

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

TEST(Routines, StopByNameEndsEveryInstanceOfThatName) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  w.startRoutine("ticker");
  w.startRoutine("ticker");
  w.startRoutine(w.ticker(), "other");
  sim.frames(2);  // a frame wait begun before frame 0 resumes in frame 1
  EXPECT_EQ(w.resumed, 3);
  EXPECT_EQ(w.runningRoutines("ticker"), 2);
  w.stopRoutine("ticker");
  EXPECT_EQ(w.runningRoutines("ticker"), 0);
  sim.frames(2);
  EXPECT_EQ(w.resumed, 5) << "only the other routine goes on";
}

TEST(Routines, AnUnknownRoutineNameLogsAnError) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  w.startRoutine("nope");
  EXPECT_EQ(sim.errors(), (std::vector<std::string>{"no routine named nope on Waiter"}));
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
  size_t before = sim.world().scheduler().size();
  sim.world().destroy(o);
  sim.frames(30);
  EXPECT_FALSE(resumedAfter);
  EXPECT_EQ(sim.world().scheduler().size(), before - 2);
}

TEST(Routines, ARoutineMayStopItselfAndAwaitAnother) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  std::vector<int> steps;
  auto inner = [&]() -> Routine {
    steps.push_back(1);
    co_await seconds(0.05f);
    steps.push_back(2);
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    steps.push_back(3);
    w.stopRoutine("outer");
    co_await nextFrame();
    steps.push_back(4);
  };
  w.startRoutine(outer(), "outer");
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
  sim.frames(5);
  ready = true;
  sim.frame();
  EXPECT_EQ(resumedAt, 5);
}

TEST(DelayedCalls, RunAfterTheirDelayAndCanBeCancelled) {
  Sim sim;
  auto& w = sim.world().createObject("w").add<Waiter>();
  w.invoke("later", 0.1f);
  w.invoke("later", 0.5f);
  EXPECT_TRUE(w.isInvoking("later"));
  sim.advance(0.2f);
  EXPECT_EQ(w.resumed, 1);
  w.cancelInvoke("later");
  sim.advance(1);
  EXPECT_EQ(w.resumed, 1);
  w.invoke("missing", 0);
  sim.frame();
  EXPECT_EQ(
      sim.errors(),
      (std::vector<std::string>{"Trying to Invoke method: Waiter.missing couldn't be called."}));
}

}  // namespace
}  // namespace gunsim
