/*
 * Keeps each started routine in a slot of tasks_ and drives it by resuming the innermost coroutine
 * of its await chain. A wait object's await_suspend records the wait in the slot and queues an
 * entry carrying the slot's generation; resumeDue and resumeEndOfFrame later check that entry and
 * resume the slot. When the root coroutine is done or was cancelled, finish frees the slot and
 * raises its generation, so queued entries and ids still pointing at it no longer match.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace gunsim {

namespace {
// Game time is a sum of float steps; a wait that is due to the microsecond is due.
constexpr double kTimeEpsilon = 1e-6;

// The standard heap functions put the greatest element first, so ordering by "later" brings the
// earliest timer to the front. Equal wake times fall back to seq: of two timers due at 2.5 with
// seq 3 and 7, 3 runs first.
bool laterTimer(const auto& a, const auto& b) {
  return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
}
}  // namespace

// ---- Routine and waits ------------------------------------------------------------------------

coro::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  auto& child = h_.promise();
  child.scheduler = caller.promise().scheduler;
  child.task = caller.promise().task;
  child.parent = caller;
  // From here a resume of the task must enter the child, since the parent stays suspended until
  // the child ends.
  child.scheduler->setCurrent(child.task, h_);
  return h_;
}

// Runs in the awaiting routine once the child has ended: the task points back at the parent, and
// an error stored in the child is rethrown at the co_await. Parent is null if the child was
// already done when awaited, and then current is left alone.
void Routine::await_resume() {
  if (!h_) return;
  auto& child = h_.promise();
  if (child.scheduler && child.parent) child.scheduler->setCurrent(child.task, child.parent);
  if (child.error) std::rethrow_exception(child.error);
}

// The wake time is fixed when the wait begins: at now 2.0, seconds(0.065f) is due at about 2.065.
void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.scheduler->waitUntilTime(p.task, p.scheduler->now() + static_cast<double>(seconds));
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitNextFrame(h.promise().task);
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitEndOfFrame(h.promise().task);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().scheduler->waitCondition(h.promise().task, std::move(condition));
}

// ---- Scheduler --------------------------------------------------------------------------------

Scheduler::~Scheduler() {
  // Destroying the root is enough for a nested chain, as an awaited Routine held in a parent's
  // frame destroys its own handle.
  for (auto& t : tasks_)
    if (t.live && t.root) t.root.destroy();
}

RoutineId Scheduler::start(Routine routine, RoutineOwner* owner, NameId name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(tasks_.size());
    tasks_.emplace_back();
  }
  Task& t = tasks_[index];
  t.root = h;
  t.current = h;
  t.owner = owner;
  t.name = name;
  t.wait = Wait::None;
  t.live = true;
  t.running = false;
  t.cancelled = false;
  h.promise().scheduler = this;
  h.promise().task = index;
  link(index);
  // Taken before resume, which may grow tasks_ and leave t dangling, or finish the routine at
  // once; in that case the returned id is already stale.
  RoutineId id{index, t.generation};
  resume(index);
  return id;
}

// Puts the task at the head of its owner's doubly linked list. Links are indices, not pointers, so
// they survive a reallocation of tasks_.
void Scheduler::link(uint32_t index) {
  Task& t = tasks_[index];
  if (!t.owner) return;
  uint32_t& head = t.owner->firstRoutine_;
  t.prevOwned = UINT32_MAX;
  t.nextOwned = head;
  if (head != UINT32_MAX) tasks_[head].prevOwned = index;
  head = index;
}

void Scheduler::unlink(uint32_t index) {
  Task& t = tasks_[index];
  if (!t.owner) return;
  if (t.prevOwned != UINT32_MAX)
    tasks_[t.prevOwned].nextOwned = t.nextOwned;
  else
    t.owner->firstRoutine_ = t.nextOwned;
  if (t.nextOwned != UINT32_MAX) tasks_[t.nextOwned].prevOwned = t.prevOwned;
  t.prevOwned = t.nextOwned = UINT32_MAX;
}

void Scheduler::resume(uint32_t index) {
  Task& t = tasks_[index];
  t.wait = Wait::None;
  t.running = true;
  t.current.resume();
  Task& after = tasks_[index];  // tasks_ may have grown while the routine ran
  after.running = false;
  if (after.root.done() || after.cancelled) finish(index);
}

// Only an error that reached the root is logged here; nested ones have travelled up through
// await_resume.
void Scheduler::finish(uint32_t index) {
  Task& t = tasks_[index];
  if (t.root.done() && t.root.promise().error) {
    try {
      std::rethrow_exception(t.root.promise().error);
    } catch (const std::exception& e) {
      Log::error(std::string(e.what()));
    } catch (...) {
      Log::error("a routine ended with an unknown error");
    }
  }
  unlink(index);
  Routine::Handle root = t.root;
  t.root = {};
  t.current = {};
  t.condition = nullptr;
  t.live = false;
  t.wait = Wait::None;
  t.owner = nullptr;
  ++t.generation;
  free_.push_back(index);
  // Destroyed last, when the slot is already consistent and free, because destructors of the
  // routine's locals may call back into the scheduler.
  root.destroy();
}

// A coroutine can't be destroyed while it executes, so a routine that stops itself is only marked,
// and resume finishes it when control returns.
void Scheduler::stop(RoutineId id) {
  if (!isRunning(id)) return;
  Task& t = tasks_[id.index];
  if (t.running)
    t.cancelled = true;  // destroyed when it next suspends
  else
    finish(id.index);
}

void Scheduler::stop(RoutineOwner* owner, NameId name) {
  if (!owner || name == kNoName) return;
  for (uint32_t i = owner->firstRoutine_; i != UINT32_MAX;) {
    // Read before stop, since finish unlinks the task and resets its nextOwned.
    uint32_t next = tasks_[i].nextOwned;
    if (tasks_[i].name == name) stop(RoutineId{i, tasks_[i].generation});
    i = next;
  }
}

void Scheduler::stopAll(RoutineOwner* owner) {
  if (!owner) return;
  for (uint32_t i = owner->firstRoutine_; i != UINT32_MAX;) {
    uint32_t next = tasks_[i].nextOwned;
    stop(RoutineId{i, tasks_[i].generation});
    i = next;
  }
}

bool Scheduler::isRunning(RoutineId id) const {
  return id.index < tasks_.size() && tasks_[id.index].live &&
         tasks_[id.index].generation == id.generation && !tasks_[id.index].cancelled;
}

// Passing kNoName counts all of the owner's routines, whereas stop with kNoName does nothing.
// Owner must not be null.
int Scheduler::countRunning(const RoutineOwner* owner, NameId name) const {
  int n = 0;
  for (uint32_t i = owner->firstRoutine_; i != UINT32_MAX; i = tasks_[i].nextOwned)
    if (!tasks_[i].cancelled && (name == kNoName || tasks_[i].name == name)) ++n;
  return n;
}

void Scheduler::setCurrent(uint32_t task, coro::coroutine_handle<> frame) {
  tasks_[task].current = frame;
}

void Scheduler::waitUntilTime(uint32_t task, double wakeTime) {
  Task& t = tasks_[task];
  t.wait = Wait::Time;
  timers_.push_back({wakeTime, seq_++, task, t.generation});
  std::push_heap(timers_.begin(), timers_.end(), laterTimer<Timer, Timer>);
}

void Scheduler::waitNextFrame(uint32_t task) {
  tasks_[task].wait = Wait::Frame;
  frameWaiters_.push_back({task, tasks_[task].generation, frame_});
}

void Scheduler::waitEndOfFrame(uint32_t task) {
  tasks_[task].wait = Wait::EndOfFrame;
  endWaiters_.push_back({task, tasks_[task].generation, frame_});
}

void Scheduler::waitCondition(uint32_t task, std::function<bool()> condition) {
  Task& t = tasks_[task];
  t.wait = Wait::Condition;
  t.condition = std::move(condition);
  conditionWaiters_.push_back({task, t.generation, frame_});
}

// Tells whether a queued entry still stands; a routine resumed earlier in the same batch may have
// stopped this one.
bool Scheduler::waiting(Waiter w, Wait kind) const {
  const Task& t = tasks_[w.task];
  return t.live && t.generation == w.generation && t.wait == kind && !t.cancelled;
}

void Scheduler::resumeDue() {
  // A frame wait resumes in the first routine step of a later frame than the one it began in.
  frameBatch_.clear();
  // Swapping first means waits begun while the batch runs go into the emptied list, not the one
  // being iterated.
  std::swap(frameBatch_, frameWaiters_);
  for (Waiter w : frameBatch_) {
    if (!waiting(w, Wait::Frame)) continue;
    // A wait begun in frame 7 is put back while frame_ is still 7 and resumes at 8.
    if (w.frame < frame_)
      resume(w.task);
    else
      frameWaiters_.push_back(w);
  }

  dueTimers_.clear();
  // Due timers are all collected before any runs, so a routine that keeps waiting zero seconds
  // can't hold this loop forever. A zero wait begun in the frame step above is still collected in
  // this same call.
  while (!timers_.empty() && timers_.front().wake <= now_ + kTimeEpsilon) {
    std::pop_heap(timers_.begin(), timers_.end(), laterTimer<Timer, Timer>);
    dueTimers_.push_back(timers_.back());
    timers_.pop_back();
  }
  for (const Timer& d : dueTimers_)
    if (waiting({d.task, d.generation, 0}, Wait::Time)) resume(d.task);

  conditionBatch_.clear();
  std::swap(conditionBatch_, conditionWaiters_);
  for (Waiter w : conditionBatch_) {
    if (!waiting(w, Wait::Condition)) continue;
    bool ready = false;
    try {
      ready = tasks_[w.task].condition();
    } catch (const std::exception& e) {
      Log::error(e.what());
      // A condition that throws a std::exception ends its routine, and its entry isn't queued
      // again.
      finish(w.task);
      continue;
    }
    if (ready) {
      tasks_[w.task].condition = nullptr;
      resume(w.task);
    } else {
      conditionWaiters_.push_back(w);
    }
  }
}

void Scheduler::resumeEndOfFrame() {
  endBatch_.clear();
  // An end-of-frame wait begun by one of these routines lands in the emptied list and is left for
  // the next call.
  std::swap(endBatch_, endWaiters_);
  for (Waiter w : endBatch_)
    if (waiting(w, Wait::EndOfFrame)) resume(w.task);
}

}  // namespace gunsim
