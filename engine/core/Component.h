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
  // Engine components join their world's lists here (animators, cameras...), and leave when
  // their object is deleted, however that comes about.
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
  bool attached_ = false;  // in the world's lists: detached() is owed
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
  // Each start runs the routine to its first wait inside the call.
  // A routine member of this behaviour's class, known by the name its registration gives it
  // (c.routine("shakeWait", &Control::shakeWait)); one the registration does not name logs an
  // error and does not start.
  template <class T>
  RoutineId startRoutine(Routine (T::*method)());
  // The routine registered under name for this class; an unknown name logs an error.
  RoutineId startRoutine(std::string_view name);
  // A routine with no name (a one-off): it ends by its id or with all of this behaviour's.
  RoutineId startRoutine(Routine routine);
  // Ends every running routine of this behaviour started as that member or under that name; a
  // name that no routine of the class bears logs an error.
  template <class T>
  void stopRoutine(Routine (T::*method)());
  void stopRoutine(std::string_view name);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool isRunning(RoutineId id) const;
  // How many of this behaviour's routines run: all, or those of a member or a name.
  int runningRoutines() const;
  template <class T>
  int runningRoutines(Routine (T::*method)()) const;
  int runningRoutines(std::string_view name) const;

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
  RoutineId startNamed(Routine routine, NameId name);
  void stopNamed(NameId name);
  int countNamed(NameId name) const;
  // The name of a routine member, or an error in the log when its registration gives none.
  NameId registeredName(NameId name) const;
  NameId registeredName(std::string_view name) const;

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

template <class T>
RoutineId Behaviour::startRoutine(Routine (T::*method)()) {
  static_assert(std::is_base_of_v<Behaviour, T>, "a routine of a behaviour's own class");
  NameId name = registeredName(RoutineNames<T>::of(method));
  if (name == kNoName) return {};
  return startNamed((static_cast<T*>(this)->*method)(), name);
}

template <class T>
void Behaviour::stopRoutine(Routine (T::*method)()) {
  if (NameId name = registeredName(RoutineNames<T>::of(method)); name != kNoName) stopNamed(name);
}

template <class T>
int Behaviour::runningRoutines(Routine (T::*method)()) const {
  NameId name = registeredName(RoutineNames<T>::of(method));
  return name == kNoName ? 0 : countNamed(name);
}

}  // namespace gunsim
