// What the engine knows of a component class: its name, how to make one, the fields content sets
// by name, its messages, routines and statics by name, its execution order, and which per-frame
// hooks it overrides (so that empty hooks cost nothing). Filled by the registry
// (engine/core/Registry.h); an unregistered class gets an unnamed default.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Names.h"
#include "engine/base/Value.h"
#include "engine/routine/Routine.h"

namespace gunsim {

class Component;
class Object;
class Behaviour;
struct Sprite;
struct AudioClip;
struct Texture;

// Hooks that a behaviour class overrides.
enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookAfterUpdate = 1u << 1,
  kHookOverlay = 1u << 2,
};

// Resolves what a field value names while a template is instantiated (or checked).
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // An object by path inside the template ("" or "." is the template's root). Throws ContentError.
  virtual Object* object(const Value& path) = 0;
  // A component of className on the object at path. Throws ContentError.
  virtual Component* component(const Value& path, const std::string& className) = 0;
  // Assets named by content. Each throws ContentError when the asset cannot be had.
  virtual std::shared_ptr<Sprite> sprite(const Value& v) = 0;
  virtual std::shared_ptr<AudioClip> audioClip(const Value& v) = 0;
};

struct FieldBinding {
  std::string name;
  std::string
      type;  // for messages and docs: "int", "float", "object", "Animator", "list of int"...
  // Sets the field from a value; throws ContentError when the value does not fit.
  std::function<void(Component&, const Value&, FieldContext&)> assign;
  // The field's current value, for scripts and traces; empty when the type has no reading.
  std::function<Value(Component&)> read;
  // The object a reference field points at (null when unset); empty for other fields.
  std::function<Object*(Component&)> object;
};

struct StaticBinding {
  std::string name;  // "Control.brojmetkova"
  std::function<Value()> read;
  std::function<void()> reset;  // back to the class-load value
};

using MessageHandler = std::function<void(Component&, const std::string* argument)>;
using RoutineFactory = std::function<Routine(Component&)>;

struct RoutineBinding {
  std::string name;  // for stop-by-name, scripts and messages
  NameId id = kNoName;
  RoutineFactory make;
};

struct ClassInfo {
  std::string name;  // empty for an unregistered class
  int order = 0;     // per-frame steps run by order, then by creation
  unsigned hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldBinding> fields;
  std::unordered_map<std::string, MessageHandler> messages;
  std::vector<RoutineBinding> routines;
  std::vector<StaticBinding> statics;
  // Names a registration gave twice; the content loader refuses to start with any.
  std::vector<std::string> duplicates;
  // Templates it builds by names that the game's design fixes; content that uses the class must
  // have each of them.
  std::vector<std::string> templates;

  const FieldBinding* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const MessageHandler* message(const std::string& n) const {
    auto it = messages.find(n);
    return it == messages.end() ? nullptr : &it->second;
  }
  const RoutineBinding* routine(std::string_view n) const {
    for (auto& r : routines)
      if (r.name == n) return &r;
    return nullptr;
  }
};

// The registered names of T's routine members, so a routine is started through the member it
// runs and known by the name its registration gives it.
template <class T>
struct RoutineNames {
  static inline std::vector<std::pair<Routine (T::*)(), NameId>> members;
  static NameId of(Routine (T::*method)()) {
    for (auto& [m, id] : members)
      if (m == method) return id;
    return kNoName;
  }
};

// The class record for T, registered or not; one per type.
template <class T>
ClassInfo& classInfoOf() {
  static ClassInfo info;
  return info;
}

}  // namespace gunsim
