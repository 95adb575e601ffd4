// Timed routines: C++20 coroutines that a behaviour starts and the frame loop resumes.
//
//   Routine Control::shakeWait() {
//     gunTilt(0.2f, 4);
//     co_await seconds(0.065f);
//     gunTilt(0.2f, 0);
//   }
//
// The code up to the first wait runs inside the start call. A routine may await another routine,
// which then runs as part of it. A routine belongs to its behaviour and is destroyed with it; an
// exception that leaves a routine ends it and is logged.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include "engine/routine/Coroutine.h"

namespace gunsim {

class Scheduler;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t task = 0;
    coro::coroutine_handle<> parent;  // the routine awaiting this one, if nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto parent = h.promise().parent;
        return parent ? parent : coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (h_) h_.destroy();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it inside the caller until it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  coro::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume();

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Identifies one running routine; stale ids are harmless.
struct RoutineId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  friend bool operator==(RoutineId, RoutineId) = default;
};

// A pending operation that a routine can wait for (downloads, scene loads).
class Pending {
 public:
  virtual ~Pending() = default;
  virtual bool done() const = 0;
};

// ---- Waits -------------------------------------------------------------------------------------

// Resumes on the first frame whose game time is at least now + s (scaled game time).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine step.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first routine step in which the condition holds (checked once a frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float s) {
  return {s};
}
inline WaitNextFrame nextFrame() {
  return {};
}
inline WaitEndOfFrame endOfFrame() {
  return {};
}
inline WaitUntil until(std::function<bool()> condition) {
  return {std::move(condition)};
}
template <class Op>
WaitUntil pending(std::shared_ptr<Op> op) {
  return {[op] { return op->done(); }};
}

}  // namespace gunsim
