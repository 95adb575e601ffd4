/*
 * Implements the scene tree: world placement worked out from local placement, ownership of
 * children and components, activation and messages by name. An object is held by its parent or by
 * the world, and setParent moves that ownership from one to the other. Activation flows down from
 * the parent: refreshActive combines the parent's state with the object's own flag, tells the
 * components that changed, then goes on to the children. Placement is not cached, so each
 * world-space query walks up the parents.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace gunsim {

// ---- Transform ------------------------------------------------------------------------------

Mat4 Transform::localToWorld() const {
  // The parent's matrix stands on the left, so a point goes through this object's placement first
  // and then through each ancestor's.
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  Object* p = owner_->parent();
  return p ? p->transform().localToWorld() * local : local;
}

Vec3 Transform::position() const {
  Object* p = owner_->parent();
  return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  Object* p = owner_->parent();
  localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  Object* p = owner_->parent();
  // Normalizing at each level keeps rounding errors from growing down a deep tree.
  return p ? (p->transform().rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat q) {
  Object* p = owner_->parent();
  // Undoes the parent's rotation first, so that parent rotation times local rotation gives q
  // again.
  localRotation_ = p ? (p->transform().rotation().inverse() * q).normalized() : q.normalized();
}

// Multiplies the scales up the chain and leaves rotation out, so under a rotated parent with
// uneven scale it does not describe the full matrix.
Vec3 Transform::lossyScale() const {
  Object* p = owner_->parent();
  return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

// ---- Object ---------------------------------------------------------------------------------

Object::Object(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Children first, then components, so nothing outlives what it points at. Every component
  // leaves the world here, whichever way its object goes: destroyed in a frame, or part of a
  // tree that failed to build and is simply dropped.
  children_.clear();
  // A separate loop from the clear below, so all the components still exist while the world lets
  // go of each.
  for (auto& c : components_) world_->componentRemoved(*c);
  components_.clear();
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Object* Object::child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// "Telo/okidac" takes child "Telo", then its child "okidac". Empty parts and "." are skipped, so
// "./a//b" equals "a/b". A missing part makes o null, which ends the loop and is returned.
Object* Object::findPath(std::string_view path) const {
  const Object* o = this;
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") o = o->child(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Object*>(o);
}

const std::string& Object::layer() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kDefault = "Default";
  for (const Object* o = this; o; o = o->parent_)
    if (!o->layer_.empty()) return o->layer_;
  return kDefault;
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

std::string Object::instancePath() const {
  // An instance root answers with its own name, but is left out of the paths of the objects below
  // it.
  if (instanceRoot_) return name_;
  std::string out = name_;
  for (const Object* o = parent_; o && !o->instanceRoot_; o = o->parent_)
    out = o->name_ + "/" + out;
  return out;
}

bool Object::isDescendantOf(const Object& other) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

// Only links and takes ownership; the caller must refresh the active state, as setParent does.
void Object::adopt(std::unique_ptr<Object> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

// Hands ownership to the caller: dropping the result deletes the object and its subtree. Null when
// child is not a direct child.
std::unique_ptr<Object> Object::release(Object& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == &child) {
      std::unique_ptr<Object> out = std::move(*it);
      children_.erase(it);
      out->parent_ = nullptr;
      return out;
    }
  return nullptr;
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  // isDescendantOf counts the object itself, so this also refuses making an object its own parent.
  // A cycle would make the walks up the parents endless.
  if (parent && parent->isDescendantOf(*this)) {
    Log::error("cannot parent " + name_ + " under its own descendant " + parent->name_);
    return;
  }
  // Read while the old parent is still linked, since release clears parent_.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  // From here until it is adopted, self is the only owner of this object.
  std::unique_ptr<Object> self = parent_ ? parent_->release(*this) : world_->releaseRoot(*this);
  if (!self) return;
  if (parent)
    parent->adopt(std::move(self));
  else
    world_->adoptRoot(std::move(self));
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent ? parent->transform().lossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 gives local 0.5. An axis where the parent's scale is
    // 0 cannot be divided and takes the world scale as it is.
    transform_.setLocalScale({ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                              ps.z ? scale.z / ps.z : scale.z});
  }
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent only if the world holds it, so a tree still being
  // built stays inactive whatever its flags say.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : isLinked());
}

bool Object::isLinked() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->linked_;
}

// Parents come before children, and an object's components before its child objects. A component
// is told only when its own state changes, so repeating the call with the same state runs no
// hooks.
void Object::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      bool want = now && c.enabled_;
      if (want != c.activeAndEnabled_) {
        c.activeAndEnabled_ = want;
        c.activeChanged(want);
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
          if (want)
            world_->behaviourActivated(*b);
          else
            world_->behaviourDeactivated(*b);
        }
      }
    }
  }
  // Runs even when this object's state did not change, so that a difference further down is still
  // found.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

Component& Object::addComponent(std::unique_ptr<Component> component, const ClassInfo& info) {
  Component& c = *component;
  // Set first, because world() and classInfo() read these pointers in the calls below. The record
  // is kept by address and must outlive the component.
  c.object_ = this;
  c.class_ = &info;
  components_.push_back(std::move(component));
  world_->componentAdded(c);
  c.attached();
  // Set only after attached() returns: if that throws, no detached() is owed.
  c.attached_ = true;
  if (activeInHierarchy_ && c.enabled_) {
    c.activeAndEnabled_ = true;
    c.activeChanged(true);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) world_->behaviourActivated(*b);
  }
  return c;
}

// Matches the exact registered name, so unlike get<T>() it does not find a derived class by its
// base.
Component* Object::getByClass(std::string_view className) const {
  for (auto& c : components_)
    if (c->className() == className) return c.get();
  return nullptr;
}

// The pointer hooks answer to their own names, so a panel button can press a gun part the way a
// touch on it would.
static void (Behaviour::*pointerHook(const std::string& name))() {
  if (name == "onPointerDown") return &Behaviour::onPointerDown;
  if (name == "onPointerUp") return &Behaviour::onPointerUp;
  if (name == "onPointerClick") return &Behaviour::onPointerClick;
  // Other names, onPointerDrag among them, are treated as registered messages.
  return nullptr;
}

bool Object::sendMessage(const std::string& name, const std::string* argument) {
  if (auto hook = pointerHook(name)) {
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && b->activeAndEnabled())
        World::guarded([&] { (b->*hook)(); });
    // Counts as handled even if no active behaviour was there to run the hook; the argument is not
    // passed on.
    return true;
  }
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    // Unlike the pointer hooks, registered messages also reach inactive behaviours.
    if (!b || !b->classInfo().message(name)) continue;
    handled = true;
    World::guarded([&] { b->receive(name, argument); });
  }
  if (!handled) Log::error("SendMessage " + name + " has no receiver on " + name_ + "!");
  return handled;
}

}  // namespace gunsim
