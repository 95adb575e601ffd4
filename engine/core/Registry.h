// The registry of component classes. Each class registers once, beside its definition:
//
//   GUNSIM_REGISTER(Control) {
//     c.field("BulletNum", &Control::BulletNum);
//     c.message("OkidacGui", &Control::OkidacGui);
//     c.routine("pukniWait", &Control::pukniWait);
//     c.statik("brojmetkova", &Control::brojmetkova);
//     c.order(10);
//   }
//
// Fields are set by content by name; messages and routines are found by name; statics are
// readable by name ("Control.brojmetkova") and reset to their class-load values between tests;
// templates the class builds by fixed names are checked against the content when it loads.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Texture.h"
#include "engine/base/Value.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace gunsim {

class Registry {
 public:
  // Called from static initialisers, before main. The language leaves their order between source
  // files open, so one class's registration block can't count on another class being registered
  // already.
  static void add(ClassInfo& info);
  static const ClassInfo* find(const std::string& className);
  static std::vector<const ClassInfo*> classes();
  // Every registered static back to its class-load value.
  static void resetStatics();
  // "Class.field" of a registered static.
  static std::optional<Value> readStatic(const std::string& fullName);
  static std::vector<const StaticBinding*> statics();
  // "Class: field x registered twice" for each name a registration gave twice.
  static std::vector<std::string> duplicates();
};

// ---- Field conversions --------------------------------------------------------------------------

template <class T, class = void>
struct FieldTraits;  // no conversion for this type: a compile error names it

template <>
struct FieldTraits<bool> {
  static constexpr const char* type = "bool";
  static void assign(bool& f, const Value& v, FieldContext&) { f = v.asBool(); }
  static Value read(bool f) { return Value::boolean(f); }
};
template <>
struct FieldTraits<int> {
  static constexpr const char* type = "int";
  static void assign(int& f, const Value& v, FieldContext&) { f = v.asInt(); }
  static Value read(int f) { return Value::number(f); }
};
// The wide whole numbers: std::int64_t is long on one system and long long on another (the
// browser's), and both must convert.
template <class T>
struct WideFieldTraits {
  static constexpr const char* type = "int";
  static void assign(T& f, const Value& v, FieldContext&) { f = static_cast<T>(v.asNumber()); }
  static Value read(T f) { return Value::number(static_cast<double>(f)); }
};
template <>
struct FieldTraits<long> : WideFieldTraits<long> {};
template <>
struct FieldTraits<long long> : WideFieldTraits<long long> {};
template <>
struct FieldTraits<float> {
  static constexpr const char* type = "float";
  static void assign(float& f, const Value& v, FieldContext&) {
    f = static_cast<float>(v.asNumber());
  }
  static Value read(float f) { return Value::number(f); }
};
template <>
struct FieldTraits<double> {
  static constexpr const char* type = "float";
  static void assign(double& f, const Value& v, FieldContext&) { f = v.asNumber(); }
  static Value read(double f) { return Value::number(f); }
};
template <>
struct FieldTraits<std::string> {
  static constexpr const char* type = "text";
  static void assign(std::string& f, const Value& v, FieldContext&) { f = v.asString(); }
  static Value read(const std::string& f) { return Value::string(f); }
};

// The vector conversions below index the result without looking at its size, so they rely on
// getting at least minCount numbers back whenever this returns.
std::vector<float> numbersOf(const Value& v, size_t minCount, size_t maxCount, const char* what);

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* type = "[x, y]";
  static void assign(Vec2& f, const Value& v, FieldContext&) {
    auto n = numbersOf(v, 2, 2, "[x, y]");
    f = {n[0], n[1]};
  }
};
template <>
struct FieldTraits<Vec3> {
  static constexpr const char* type = "[x, y, z]";
  static void assign(Vec3& f, const Value& v, FieldContext&) {
    auto n = numbersOf(v, 3, 3, "[x, y, z]");
    f = {n[0], n[1], n[2]};
  }
};

// A colour is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color colorOf(const Value& v);
template <>
struct FieldTraits<Color> {
  static constexpr const char* type = "colour";
  static void assign(Color& f, const Value& v, FieldContext&) { f = colorOf(v); }
};

template <>
struct FieldTraits<Ref<Object>> {
  static constexpr const char* type = "object";
  static void assign(Ref<Object>& f, const Value& v, FieldContext& ctx) { f = ctx.object(v); }
};
template <>
struct FieldTraits<Object*> {
  // A plain pointer, unlike a Ref, does not turn null when its object is deleted, so the class
  // holding it must not use it past that point.
  static constexpr const char* type = "object";
  static void assign(Object*& f, const Value& v, FieldContext& ctx) { f = ctx.object(v); }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr const char* type = "component";
  static void assign(Ref<C>& f, const Value& v, FieldContext& ctx) {
    // The class name is read when content is applied, not at registration, because C may register
    // after the class that has this field. The cast is unchecked and relies on ctx.component
    // giving a component of that class.
    f = static_cast<C*>(ctx.component(v, classInfoOf<C>().name));
  }
};

template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static constexpr const char* type = "sprite";
  static void assign(std::shared_ptr<Sprite>& f, const Value& v, FieldContext& ctx) {
    f = ctx.sprite(v);
  }
};
// A texture is named as a sprite is; the field takes the whole picture.
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static constexpr const char* type = "texture";
  static void assign(std::shared_ptr<Texture>& f, const Value& v, FieldContext& ctx) {
    f = ctx.sprite(v)->texture;
  }
};
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static constexpr const char* type = "sound";
  static void assign(std::shared_ptr<AudioClip>& f, const Value& v, FieldContext& ctx) {
    f = ctx.audioClip(v);
  }
};

// Content stores the enumerator's number, so renumbering or reordering an enum changes what
// existing content means.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* type = "int";
  static void assign(E& f, const Value& v, FieldContext&) { f = static_cast<E>(v.asInt()); }
};

template <class X>
struct FieldTraits<std::vector<X>> {
  static constexpr const char* type = "list";
  static void assign(std::vector<X>& f, const Value& v, FieldContext& ctx) {
    // Items are converted into a separate list first: if one of them throws, the field keeps its
    // old contents. Success replaces the list and never appends. Lists of lists work too, as X may
    // itself be a vector.
    std::vector<X> out;
    for (auto& item : v.items()) {
      X x{};
      FieldTraits<X>::assign(x, item, ctx);
      out.push_back(std::move(x));
    }
    f = std::move(out);
  }
};

template <class X>
concept ReadableField = requires(const X& x) {
  { FieldTraits<X>::read(x) } -> std::same_as<Value>;
};

// ---- The builder that a class's registration block receives ------------------------------------

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // The member may belong to a base B of T, because a pointer to an inherited member has the
  // base's type. Without B, inherited fields could not be registered here.
  template <class F, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& field(const char* name, F B::*member) {
    FieldBinding b = newField(name, FieldTraits<F>::type);
    // Only the member pointer is captured; the component comes with each call. The cast to T is
    // unchecked, so a binding may be used only on components of the class that registered it.
    b.assign = [member](Component& c, const Value& v, FieldContext& ctx) {
      FieldTraits<F>::assign(static_cast<T&>(c).*member, v, ctx);
    };
    if constexpr (ReadableField<F>)
      b.read = [member](Component& c) { return FieldTraits<F>::read(static_cast<T&>(c).*member); };
    // Only object fields get this second reader, which hands out the raw pointer behind either
    // kind of reference.
    if constexpr (std::is_same_v<F, Ref<Object>>)
      b.object = [member](Component& c) { return (static_cast<T&>(c).*member).get(); };
    if constexpr (std::is_same_v<F, Object*>)
      b.object = [member](Component& c) { return static_cast<T&>(c).*member; };
    info_.fields.push_back(std::move(b));
    return *this;
  }
  // A field with its own conversion: fn(T&, const Value&, FieldContext&), throwing ContentError.
  template <class Fn>
  ClassBuilder& custom(const char* name, const char* type, Fn fn) {
    // No reader is set, since fn only converts in one direction.
    FieldBinding b = newField(name, type);
    b.assign = [fn](Component& c, const Value& v, FieldContext& ctx) {
      fn(static_cast<T&>(c), v, ctx);
    };
    info_.fields.push_back(std::move(b));
    return *this;
  }

  ClassBuilder& message(const char* name, void (T::*method)()) {
    // Both forms of message share one map keyed by name. A second registration is noted, then
    // replaces the first, whichever form it has.
    noteDuplicate(info_.messages.count(name) > 0, "message", name);
    info_.messages[name] = [method](Component& c, const std::string*) {
      (static_cast<T&>(c).*method)();
    };
    return *this;
  }
  ClassBuilder& message(const char* name, void (T::*method)(const std::string&)) {
    noteDuplicate(info_.messages.count(name) > 0, "message", name);
    // A message sent without an argument reaches the method as an empty string, so the method
    // can't tell the two cases apart.
    info_.messages[name] = [method](Component& c, const std::string* arg) {
      (static_cast<T&>(c).*method)(arg ? *arg : std::string());
    };
    return *this;
  }
  // A routine member, started by it (startRoutine(&T::method)) or by name.
  ClassBuilder& routine(const char* name, Routine (T::*method)()) {
    // Two clashes count as duplicates: the name is already taken, or the same method already has
    // an id under another name. The second would make the lookup from method to name ambiguous.
    noteDuplicate(info_.routine(name) || RoutineNames<T>::of(method) != kNoName, "routine", name);
    NameId id = internName(name);
    info_.routines.push_back(
        {name, id, [method](Component& c) { return (static_cast<T&>(c).*method)(); }});
    // This table is what turns a method pointer back into its name id.
    RoutineNames<T>::members.emplace_back(method, id);
    return *this;
  }

  // A static field, readable as "Class.name"; reset restores the value it has now.
  template <class F>
  ClassBuilder& statik(const char* name, F* member) {
    // The value is copied while static initialisers run. A static that needs run-time
    // initialisation must therefore be defined above the registration block in the same file, or
    // the copy holds its zeroed state instead.
    F initial = *member;
    StaticBinding b;
    b.name = info_.name + "." + name;
    for (auto& other : info_.statics) noteDuplicate(other.name == b.name, "static", name);
    // A static of a type without a reader stays listed and resettable, but reads as an empty
    // Value.
    if constexpr (ReadableField<F>)
      b.read = [member] { return FieldTraits<F>::read(*member); };
    else
      b.read = [] { return Value(); };
    // With a start value of 3, a test that leaves 0 behind gets 3 back on reset. The copy lives in
    // the lambda, so F must be copyable.
    b.reset = [member, initial] { *member = initial; };
    info_.statics.push_back(std::move(b));
    return *this;
  }

  // Templates the class builds by fixed names: the content check refuses content that uses the
  // class and lacks one of them.
  template <class Names = std::initializer_list<const char*>>
  ClassBuilder& instantiates(const Names& templateNames) {
    for (const auto& name : templateNames) info_.templates.emplace_back(name);
    return *this;
  }

  // Lower numbers run earlier in the update lists; equal ones fall back to creation order. A
  // second call overwrites the first.
  ClassBuilder& order(int executionOrder) {
    info_.order = executionOrder;
    return *this;
  }

 private:
  FieldBinding newField(const char* name, const char* type) {
    // The clash is only noted. The new binding is still added, so both stay in the list.
    noteDuplicate(info_.field(name) != nullptr, "field", name);
    FieldBinding b;
    b.name = name;
    b.type = type;
    return b;
  }
  // Recorded rather than thrown: an exception leaving a static initialiser would end the program
  // before main. A repeated field gives "Control: field BulletNum registered twice".
  void noteDuplicate(bool twice, const char* what, const char* name) {
    if (twice)
      info_.duplicates.push_back(info_.name + ": " + what + " " + name + " registered twice");
  }

  ClassInfo& info_;
};

template <class T>
bool registerClass(const char* name, void (*body)(ClassBuilder<T>&)) {
  ClassInfo& info = classInfoOf<T>();
  // Set before the body runs, because the builder puts the name into static names and duplicate
  // messages.
  info.name = name;
  info.hooks = hookMaskOf<T>();
  info.create = [] { return std::make_unique<T>(); };
  ClassBuilder<T> builder(info);
  body(builder);
  // Added last, so the registry receives a class whose bindings are complete.
  Registry::add(info);
  return true;
}

}  // namespace gunsim

// The static bool exists only so that its initialiser runs registerClass at load. The last line
// opens the function whose body is the block written after the macro. Class is pasted into
// identifiers, so it must be a plain name without "::", and it is also the name content uses.
#define GUNSIM_REGISTER(Class)                                          \
  static void gunsimRegister_##Class(::gunsim::ClassBuilder<Class>& c); \
  [[maybe_unused]] static const bool gunsimRegistered_##Class =         \
      ::gunsim::registerClass<Class>(#Class, &gunsimRegister_##Class);  \
  static void gunsimRegister_##Class([[maybe_unused]] ::gunsim::ClassBuilder<Class>& c)
