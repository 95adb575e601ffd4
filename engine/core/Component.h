// Components and behaviours.
//
// A Component is a piece of an object (an animator, a sprite, a collider). A Behaviour is a
// component with the game's logic; the frame loop calls its hooks in the fixed frame order:
//   onCreate (once, when its object is first active) and onEnable;
//   start (once, before its first update); update; afterUpdate; onOverlay (layout and repaint);
//   beforeCull / beforeRender (behaviours on a camera's object);
//   onPointerDown / onPointerDrag / onPointerUp / onPointerClick (its object's collider);
//   onDisable; onDestroy.
// Exceptions thrown by a hook are caught by the engine, logged, and end only that call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/core/ClassInfo.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

namespace gunsim {

class Object;
class World;
class Camera;
class Overlay;

class Component : public Tracked {
 public:
  ~Component() override = default;

  Object& object() const { return *object_; }
  World& world() const;
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const { return class_->name; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool activeAndEnabled() const { return activeAndEnabled_; }

 protected:
  Component() = default;
  // Engine components join their world's lists here (animators, cameras...), and leave.
  virtual void attached() {}
  virtual void detached() {}
  // Called when activeAndEnabled changes.
  virtual void activeChanged(bool /*now*/) {}
  // Components that move with time (animators, particles, sound) advance here once a frame,
  // after the routines, when they have joined a tick stage (World::joinTicks).
  virtual void tick(const Time& /*time*/) {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
};

class Behaviour : public Component, public RoutineOwner {
 public:
  // ---- Hooks (public so the engine can tell which ones a class overrides) ----
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void afterUpdate() {}
  virtual void onOverlay(Overlay&) {}
  virtual void beforeCull(Camera&) {}
  virtual void beforeRender(Camera&) {}
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  virtual void onPointerClick() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // ---- Timed routines ----
  // Starts a routine (runs to its first wait inside this call). A name lets stopRoutine find it.
  RoutineId startRoutine(Routine routine, std::string_view name = {});
  // Starts the routine registered under name for this class; an unknown name logs an error.
  RoutineId startRoutine(std::string_view name);
  // Ends every running routine of this behaviour started under name.
  void stopRoutine(std::string_view name);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool isRunning(RoutineId id) const;
  int runningRoutines(std::string_view name = {}) const;

  // ---- Delayed calls: the message `method` of this behaviour, after seconds of game time ----
  void invoke(std::string_view method, float seconds);
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Order of creation across the world; ties in execution order go by it.
  uint64_t creationOrder() const { return seq_; }

  // Runs one of this behaviour's registered messages by name; false if it has none of that name.
  bool receive(const std::string& message, const std::string* argument = nullptr);

 private:
  friend class World;
  friend class Scheduler;
  uint64_t seq_ = 0;  // creation order
  bool created_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool destroyed_ = false;
};

// Which per-frame hooks T overrides.
template <class T>
constexpr unsigned hookMaskOf() {
  unsigned m = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Behaviour::update)>)
      m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::afterUpdate), decltype(&Behaviour::afterUpdate)>)
      m |= kHookAfterUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onOverlay), decltype(&Behaviour::onOverlay)>)
      m |= kHookOverlay;
  }
  return m;
}

}  // namespace gunsim
