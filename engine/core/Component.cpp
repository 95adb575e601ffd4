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
  bool want = enabled && object_ && object_->activeInHierarchy();
  if (want == activeAndEnabled_) return;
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

RoutineId Behaviour::startRoutine(Routine routine, std::string_view name) {
  if (!object().activeInHierarchy()) {
    Log::error("Coroutine couldn't be started because the game object '" + object().name() +
               "' is inactive!");
    return {};
  }
  return world().scheduler().start(std::move(routine), this, internName(name));
}

RoutineId Behaviour::startRoutine(std::string_view name) {
  const RoutineFactory* make = classInfo().routine(std::string(name));
  if (!make) {
    Log::error("no routine named " + std::string(name) + " on " + className());
    return {};
  }
  return startRoutine((*make)(*this), name);
}

void Behaviour::stopRoutine(std::string_view name) {
  world().scheduler().stop(this, internName(name));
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

int Behaviour::runningRoutines(std::string_view name) const {
  return world().scheduler().countRunning(this, internName(name));
}

// ---- Delayed calls --------------------------------------------------------------------------

void Behaviour::invoke(std::string_view method, float seconds) {
  World& w = world();
  w.delayed_.push_back({w.time_.time + seconds, w.nextDelayedSeq_++, this, internName(method)});
}

void Behaviour::cancelInvoke(std::string_view method) {
  NameId id = internName(method);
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
