// Scene objects: a named node with a tag, an active flag, a transform, components and children.
// Objects are owned by their parent (roots by the world) and removed at the end of the frame in
// which they are destroyed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace gunsim {

class World;
class Object;

class Transform {
 public:
  // ---- Local placement, relative to the parent ----
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  // ---- World placement ----
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  Vec3 lossyScale() const;

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().inverse(); }
  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }

  // Moves by a world-space offset.
  void translate(Vec3 d) { setPosition(position() + d); }

 private:
  friend class Object;
  explicit Transform(Object& owner) : owner_(&owner) {}
  Object* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

class Object : public Tracked {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool hasTag(std::string_view tag) const { return tag_ == tag; }
  // The layer cameras draw and pick by. An object that sets none takes its parent's, so a
  // whole panel is put on a layer at its root; a root that sets none is on "Default".
  const std::string& layer() const;
  void setLayer(std::string layer) { layer_ = std::move(layer); }

  // ---- Activation ----
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs onEnable / onDisable (and onCreate on first activation) across the subtree.
  void setActive(bool active);

  // ---- Hierarchy ----
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const { return parent_; }
  Object& root();
  size_t childCount() const { return children_.size(); }
  Object& child(size_t index) const { return *children_[index]; }
  // Direct child of that name, active or not.
  Object* child(std::string_view name) const;
  // A descendant by path of child names "a/b/c"; "" or "." is this object.
  Object* findPath(std::string_view path) const;
  // Path from the root, names joined by '/'.
  std::string path() const;
  // Path below the template instance this object belongs to ("Telo/okidac" in a gun), or from
  // the scene root when it belongs to none; what traces and tests name objects by.
  std::string instancePath() const;
  // Made by instantiate as the root of a template instance.
  bool isInstanceRoot() const { return instanceRoot_; }
  // Reparents (null: to the world's roots). keepWorld keeps the world placement.
  void setParent(Object* parent, bool keepWorld = true);
  bool isDescendantOf(const Object& other) const;
  bool destroyed() const { return pendingDestroy_; }

  // ---- Components ----
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    ClassInfo& info = classInfoOf<T>();
    if (info.name.empty()) info.hooks = hookMaskOf<T>();
    addComponent(std::move(c), info);
    return ref;
  }
  // Adds a component made by the registry; its class record is info.
  Component& addComponent(std::unique_ptr<Component> component, const ClassInfo& info);

  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The component or a GameError naming the object and what was missing.
  template <class T>
  T& require(const char* what) const {
    if (T* t = get<T>()) return *t;
    throw GameError("object " + name_ + " has no " + what);
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getInChildren() const {
    if (T* t = get<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  Component* getByClass(std::string_view className) const;
  size_t componentCount() const { return components_.size(); }
  Component& component(size_t i) const { return *components_[i]; }

  // ---- Messages by name ----
  // Every behaviour of this object that registered the name runs it; errors in a receiver are
  // logged and do not stop the others. Returns false (and logs an error) if none handles it.
  // "onPointerDown", "onPointerUp" and "onPointerClick" run those hooks of its active behaviours.
  bool sendMessage(const std::string& name, const std::string* argument = nullptr);
  bool sendMessage(const std::string& name, const std::string& argument) {
    return sendMessage(name, &argument);
  }

 private:
  friend class World;
  friend struct SpecBuilder;
  void refreshActive(bool parentActive);
  bool isLinked() const;
  void adopt(std::unique_ptr<Object> child);
  std::unique_ptr<Object> release(Object& child);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string layer_;  // empty: the parent's
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool linked_ = false;  // a root that the world holds (trees being built are not)
  bool instanceRoot_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gunsim
