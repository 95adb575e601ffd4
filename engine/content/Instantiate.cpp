// Building object trees from their descriptions: templates, scenes and code-made specs. A tree is
// built detached, its fields set (so references may point anywhere in it), and only then
// attached, which runs onCreate and onEnable across the whole new hierarchy.
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

// A component whose fields are still to be set. Both pointers are borrowed: the tree owns the
// component and the caller's description owns the spec, so both must outlive applyFields.
struct PendingFields {
  Component* component;
  const ComponentSpec* spec;
};

// Resolves paths against the roots of what is being built: a template has one root and its
// paths start below it; a scene's paths start with one of its roots' names.
class TreeContext final : public FieldContext {
 public:
  TreeContext(std::vector<Object*> roots, bool pathsBelowRoot, AssetSource* source)
      : roots_(std::move(roots)), belowRoot_(pathsBelowRoot), source_(source) {}

  Object* object(const Value& v) override {
    // A null value is a deliberate "no object" and gives a null reference; only a path that leads
    // nowhere is an error.
    if (v.isNull()) return nullptr;
    const std::string& path = v.asString();
    Object* found = nullptr;
    if (belowRoot_) {
      found = roots_.front()->findPath(path);
    } else {
      // "Canvas/Menu/Start" is split into the root name "Canvas" and the rest "Menu/Start".
      // Without a slash, substr takes the whole path and the root itself is the answer.
      size_t slash = path.find('/');
      std::string first = path.substr(0, slash);
      for (Object* r : roots_)
        if (r->name() == first) {
          found = slash == std::string::npos ? r : r->findPath(path.substr(slash + 1));
          // The first root with the name decides. If the rest of the path is not below it, a later
          // root of the same name is not tried.
          break;
        }
    }
    if (!found) throw ContentError("no object at path \"" + path + "\"", v.line());
    return found;
  }

  Component* component(const Value& v, const std::string& className) override {
    Object* o = object(v);
    if (!o) return nullptr;
    Component* c = o->getByClass(className);
    if (!c) throw ContentError("object \"" + v.asString() + "\" has no " + className, v.line());
    return c;
  }

  std::shared_ptr<Sprite> sprite(const Value& v) override {
    // The source may be null, as it is for specs built through instantiate, so a sprite in such a
    // spec ends here with the value's line.
    if (!source_) throw ContentError("no art source to load " + v.asString(), v.line());
    return source_->sprite(v);
  }
  std::shared_ptr<AudioClip> audioClip(const Value& v) override {
    if (!source_) throw ContentError("no sound source to load " + v.asString(), v.line());
    return source_->audioClip(v);
  }

 private:
  std::vector<Object*> roots_;
  bool belowRoot_;
  AssetSource* source_;
};

}  // namespace

struct SpecBuilder {
  static std::unique_ptr<Object> build(World& world, const ObjectSpec& spec,
                                       std::vector<PendingFields>& pending);
  static void markInstance(Object& o) { o.instanceRoot_ = true; }
};

// Builds one object and, by recursion, everything below it, without setting component fields.
// Those are collected in pending, an object's own components before its children's, because a
// field may refer to an object that does not exist yet.
std::unique_ptr<Object> SpecBuilder::build(World& world, const ObjectSpec& spec,
                                           std::vector<PendingFields>& pending) {
  auto o = std::make_unique<Object>(world, spec.name);
  o->setTag(spec.tag);
  o->setLayer(spec.layer);
  o->setActive(spec.active);
  o->transform().setLocalPosition(spec.position);
  o->transform().setLocalEulerAngles(spec.rotation);
  o->transform().setLocalScale(spec.scale);
  for (const ComponentSpec& cs : spec.components) {
    const ClassInfo* info = Registry::find(cs.className);
    // A class can be known to the registry and still have no create function; content cannot use
    // it either.
    if (!info || !info->create)
      throw ContentError("unknown component class " + cs.className, cs.line);
    Component& c = o->addComponent(info->create(), *info);
    pending.push_back({&c, &cs});
  }
  for (const ObjectSpec& child : spec.children) o->adopt(build(world, child, pending));
  return o;
}

namespace {

// Call this only when every tree that paths may reach is complete. Values are assigned in the
// order the description lists them, and the first bad one stops the work.
void applyFields(const std::vector<PendingFields>& pending, FieldContext& ctx) {
  for (const PendingFields& p : pending)
    for (const auto& [name, value] : p.spec->fields) {
      const FieldBinding* f = p.component->classInfo().field(name);
      if (!f)
        throw ContentError("unknown field " + name + " for " + p.spec->className, value.line());
      f->assign(*p.component, value, ctx);
    }
}

}  // namespace

std::unique_ptr<Object> Assets::buildTemplate(World& world, const std::string& name) {
  const ObjectSpec* spec = findTemplate(name);
  // An unknown template gives null and leaves the reaction to the caller, whereas buildScene
  // throws for an unknown scene.
  if (!spec) return nullptr;
  try {
    std::vector<PendingFields> pending;
    std::unique_ptr<Object> tree = SpecBuilder::build(world, *spec, pending);
    // Renaming before the fields are set does not disturb their paths, since those start below the
    // root.
    tree->setName(name + "(Clone)");
    SpecBuilder::markInstance(*tree);
    TreeContext ctx({tree.get()}, true, source());
    applyFields(pending, ctx);
    return tree;
  } catch (const ContentError& e) {
    std::string file = templateFile(name);
    // The message reads like "file:12: reason"; a template added without a file uses its name
    // instead.
    throw GameError((file.empty() ? name : file) + ":" + std::to_string(e.line()) + ": " +
                    e.what());
  }
}

std::vector<std::unique_ptr<Object>> Assets::buildScene(World& world, const std::string& name) {
  const SceneSpec* scene = findScene(name);
  if (!scene) throw GameError("Scene '" + name + "' is not in the build");
  std::vector<PendingFields> pending;
  std::vector<std::unique_ptr<Object>> trees;
  try {
    // Growing the vector moves the unique_ptrs but not the objects, so the component pointers in
    // pending stay valid.
    for (const ObjectSpec& r : scene->roots) trees.push_back(SpecBuilder::build(world, r, pending));
    std::vector<Object*> roots;
    for (auto& t : trees) roots.push_back(t.get());
    // One context over all roots lets a field in one tree refer to an object in another.
    TreeContext ctx(roots, false, source());
    applyFields(pending, ctx);
  } catch (const ContentError& e) {
    throw GameError(scene->file + ":" + std::to_string(e.line()) + ": " + e.what());
  }
  // Done last, so a scene that fails to build leaves the current template folders as they were.
  useScene(name);
  return trees;
}

Object& instantiate(World& world, const ObjectSpec& spec, Object* parent, bool keepWorld) {
  std::vector<PendingFields> pending;
  std::unique_ptr<Object> tree;
  try {
    tree = SpecBuilder::build(world, spec, pending);
    TreeContext ctx({tree.get()}, true, nullptr);
    applyFields(pending, ctx);
  } catch (const ContentError& e) {
    throw GameError(spec.name + ":" + std::to_string(e.line()) + ": " + e.what());
  }
  // Unlike the two builders above, this attaches the tree itself. A failure before this point
  // destroys the tree while it is still detached.
  return world.attach(std::move(tree), parent, keepWorld);
}

}  // namespace gunsim
