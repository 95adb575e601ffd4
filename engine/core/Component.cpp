/*
 * Turns a component's enabled flag into activation, and gives behaviours their routines, delayed
 * calls and messages by name. Routines are handed to the world's scheduler with the behaviour as
 * owner, and delayed calls wait in a list that the world holds. Names are looked up in the class
 * record, so the registration decides what can be started, stopped or received by name.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

World& Component::world() const {
  return object_->world();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the component is on an object only the flag is kept; Object::addComponent reads it when
  // it activates the component.
  bool want = enabled && object_ && object_->activeInHierarchy();
  if (want == activeAndEnabled_) return;
  // The new state is stored before activeChanged and the world's hooks run, so they already read
  // it.
  activeAndEnabled_ = want;
  activeChanged(want);
  if (auto* b = dynamic_cast<Behaviour*>(this)) {
    if (want)
      world().behaviourActivated(*b);
    else
      world().behaviourDeactivated(*b);
  }
}

// ---- Routines -------------------------------------------------------------------------------

RoutineId Behaviour::startNamed(Routine routine, NameId name) {
  // Only the object's state counts: a disabled behaviour on an active object can still start
  // routines.
  if (!object().activeInHierarchy()) {
    Log::error("Coroutine couldn't be started because the game object '" + object().name() +
               "' is inactive!");
    return {};
  }
  return world().scheduler().start(std::move(routine), this, name);
}

// Passes the name through unchanged; its work is to log a member that RoutineNames could not find.
NameId Behaviour::registeredName(NameId name) const {
  if (name == kNoName)
    Log::error("a routine of " + className() + " that its registration does not name");
  return name;
}

NameId Behaviour::registeredName(std::string_view name) const {
  const RoutineBinding* r = classInfo().routine(name);
  if (!r) {
    Log::error("no routine named " + std::string(name) + " on " + className());
    return kNoName;
  }
  return r->id;
}

RoutineId Behaviour::startRoutine(Routine routine) {
  return startNamed(std::move(routine), kNoName);
}

void Behaviour::stopNamed(NameId name) {
  world().scheduler().stop(this, name);
}

int Behaviour::countNamed(NameId name) const {
  return world().scheduler().countRunning(this, name);
}

RoutineId Behaviour::startRoutine(std::string_view name) {
  const RoutineBinding* r = classInfo().routine(name);
  if (!r) {
    Log::error("no routine named " + std::string(name) + " on " + className());
    return {};
  }
  // The routine is made before startNamed checks the object, so on an inactive object it is
  // dropped and an empty id returned.
  return startNamed(r->make(*this), r->id);
}

void Behaviour::stopRoutine(std::string_view name) {
  if (NameId id = registeredName(name); id != kNoName) stopNamed(id);
}

void Behaviour::stopRoutine(RoutineId id) {
  world().scheduler().stop(id);
}

void Behaviour::stopAllRoutines() {
  world().scheduler().stopAll(this);
}

bool Behaviour::isRunning(RoutineId id) const {
  return world().scheduler().isRunning(id);
}

int Behaviour::runningRoutines() const {
  // kNoName asks for the count of all routines, so the overload by name must answer 0 itself for
  // an unknown name.
  return countNamed(kNoName);
}

int Behaviour::runningRoutines(std::string_view name) const {
  NameId id = registeredName(name);
  return id == kNoName ? 0 : countNamed(id);
}

// ---- Delayed calls --------------------------------------------------------------------------

void Behaviour::invoke(std::string_view method, float seconds) {
  World& w = world();
  // Stores the due time, not the delay: 2.5 seconds asked at time 10 is due at 12.5. The sequence
  // number tells apart calls due at the same time. The method name is not checked here.
  w.delayed_.push_back({w.time_.time + seconds, w.nextDelayedSeq_++, this, internName(method)});
}

void Behaviour::cancelInvoke(std::string_view method) {
  NameId id = internName(method);
  // Removes each pending call of that name, however many times it was invoked; other behaviours'
  // calls stay.
  std::erase_if(world().delayed_,
                [&](const World::DelayedCall& d) { return d.owner == this && d.method == id; });
}

bool Behaviour::isInvoking(std::string_view method) const {
  NameId id = internName(method);
  for (auto& d : world().delayed_)
    if (d.owner == this && d.method == id) return true;
  return false;
}

bool Behaviour::receive(const std::string& message, const std::string* argument) {
  const MessageHandler* h = classInfo().message(message);
  if (!h) return false;
  (*h)(*this, argument);
  return true;
}

}  // namespace gunsim
