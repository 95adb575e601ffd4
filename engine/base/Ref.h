// Liveness of scene objects and components, and Ref<T>: a reference that knows when its target
// is gone. Dereferencing an empty or dead Ref throws GameError, which ends the step that needed
// the target, as the error model asks; checking a Ref with `if (ref)` never throws.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Error.h"

namespace gunsim {

class Tracked {
 public:
  Tracked() : alive_(std::make_shared<bool>(true)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *alive_ = false; }
  const std::shared_ptr<bool>& liveness() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) token_ = target->liveness();
  }
  // An empty reference that remembers what it stood for, for the error message.
  static Ref missing(std::string what) {
    Ref r;
    r.what_ = std::move(what);
    return r;
  }

  T* get() const { return ptr_ && token_ && *token_ ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &require(); }
  T& operator*() const { return require(); }
  T& require() const {
    if (T* p = get()) return *p;
    throw GameError(what_.empty() ? "reference to a missing object" : "missing " + what_);
  }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const bool> token_;
  std::string what_;
};

}  // namespace gunsim
