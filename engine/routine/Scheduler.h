// Runs the routines of a world. Waiting routines cost nothing per frame until they are due:
// timed waits sit in a heap keyed by wake time, frame waits in a list swapped each frame; only
// condition waits are polled.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Names.h"
#include "engine/routine/Routine.h"

namespace gunsim {

// What owns routines (a behaviour): the scheduler threads the owner's routines through it, so
// stopping all of an owner's routines touches only those.
class RoutineOwner {
 protected:
  RoutineOwner() = default;
  ~RoutineOwner() = default;

 private:
  friend class Scheduler;
  uint32_t firstRoutine_ = UINT32_MAX;
};

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Starts a routine for owner (may be null) and runs it to its first wait.
  RoutineId start(Routine routine, RoutineOwner* owner, NameId name);
  // Ends routines: one by id, every one of owner's named name, or all of owner's.
  void stop(RoutineId id);
  void stop(RoutineOwner* owner, NameId name);
  void stopAll(RoutineOwner* owner);
  bool isRunning(RoutineId id) const;
  int countRunning(const RoutineOwner* owner, NameId name) const;
  size_t size() const { return tasks_.size() - free_.size(); }

  // Frame steps: routines whose frame, timed or condition wait is over; then end-of-frame waits.
  void resumeDue();
  void resumeEndOfFrame();

  // Game time that timed waits measure against, and the frame number; set by the frame loop.
  void setNow(double now, long frame) {
    now_ = now;
    frame_ = frame;
  }
  double now() const { return now_; }

  // Used by the waits.
  void waitUntilTime(uint32_t task, double wakeTime);
  void waitNextFrame(uint32_t task);
  void waitEndOfFrame(uint32_t task);
  void waitCondition(uint32_t task, std::function<bool()> condition);
  void setCurrent(uint32_t task, coro::coroutine_handle<> frame);

 private:
  enum class Wait : uint8_t { None, Time, Frame, EndOfFrame, Condition };
  struct Task {
    Routine::Handle root;
    coro::coroutine_handle<> current;
    RoutineOwner* owner = nullptr;
    NameId name = kNoName;
    uint32_t generation = 0;
    uint32_t prevOwned = UINT32_MAX, nextOwned = UINT32_MAX;
    Wait wait = Wait::None;
    bool live = false;
    bool running = false;
    bool cancelled = false;
    std::function<bool()> condition;
  };
  struct Timer {
    double wake;
    uint64_t seq;
    uint32_t task, generation;
  };
  struct Waiter {
    uint32_t task, generation;
    long frame;  // when the wait began
  };

  void resume(uint32_t task);
  void finish(uint32_t task);
  void link(uint32_t task);
  void unlink(uint32_t task);
  bool waiting(Waiter w, Wait kind) const;

  std::vector<Task> tasks_;
  std::vector<uint32_t> free_;
  std::vector<Timer> timers_;  // min-heap on (wake, seq)
  std::vector<Timer> dueTimers_;
  std::vector<Waiter> frameWaiters_, frameBatch_;
  std::vector<Waiter> endWaiters_, endBatch_;
  std::vector<Waiter> conditionWaiters_, conditionBatch_;
  uint64_t seq_ = 0;
  double now_ = 0;
  long frame_ = 0;
};

}  // namespace gunsim
