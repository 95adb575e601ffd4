/*
 * Owns the object trees and runs them one frame at a time through step. A behaviour enters when it
 * is activated: it gets its creation hooks, waits in the start queue, and runStarts then sorts it
 * into the update lists. It leaves through forget, which blanks its list entries without shifting
 * the others. Destroying an object or loading a scene during a frame only records a request; the
 * end of step carries it out, so update walks never meet a deleted object. Services start as null
 * or recording versions, and some are reached through views that report to the trace.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Templates.h"
#include "engine/host/RecordingGameServices.h"
#include "engine/host/RecordingHost.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Observed.h"
#include "engine/render/NullRender.h"

namespace gunsim {

namespace {
constexpr double kTimeEpsilon = 1e-6;

// A strict ordering with creation order as the tie-break, so two behaviours of equal order run in
// the same sequence each time. It dereferences both pointers, so the lists it searches must hold
// no null entries.
bool runsBefore(const Behaviour* a, const Behaviour* b) {
  int oa = a->classInfo().order, ob = b->classInfo().order;
  return oa != ob ? oa < ob : a->creationOrder() < b->creationOrder();
}
}  // namespace

// The null and in-memory services a world starts with, and the views of the services that
// report to the trace.
struct World::Defaults {
  // Runs from World's initialiser list, before the constructor body has filled in the service
  // pointers these views are given.
  explicit Defaults(World& world)
      : observedSettings(world.services_.settings, world.reporter()),
        observedDownloads(world.services_.downloads, world.reporter()),
        observedUrls(world.services_.urls, world.reporter()) {}

  RecordingHost host;
  RecordingGameServices gameServices;
  MemorySettingsStore settings;
  NullDownloads downloads;
  NullFiles files;
  NullImageCodec images;
  RecordingUrlOpener urls;
  BasicApplication app;
  NullRenderer renderer;
  NullAudioOutput audio;
  ObservedSettingsStore observedSettings;
  ObservedDownloads observedDownloads;
  ObservedUrlOpener observedUrls;
};

World::World() : defaults_(std::make_unique<Defaults>(*this)) {
  services_.host = &defaults_->host;
  services_.gameServices = &defaults_->gameServices;
  services_.settings = &defaults_->settings;
  services_.downloads = &defaults_->downloads;
  services_.files = &defaults_->files;
  services_.images = &defaults_->images;
  services_.urls = &defaults_->urls;
  services_.app = &defaults_->app;
  services_.renderer = &defaults_->renderer;
  services_.audio = &defaults_->audio;
}

// Objects go one at a time from the back, and the loop tests again after each, so a root created
// by a last hook is destroyed too.
World::~World() {
  // Run the objects' last hooks while everything they may touch still exists.
  while (!roots_.empty()) destroyNow(*roots_.back());
}

// Callers get the reporting view, not the service itself; going straight to services_ would leave
// the use out of the trace.
SettingsStore& World::settings() const {
  return defaults_->observedSettings;
}

Downloads& World::downloads() const {
  return defaults_->observedDownloads;
}

UrlOpener& World::urls() const {
  return defaults_->observedUrls;
}

std::function<void(Event)> World::reporter() {
  return [this](Event e) {
    // Tracing is tested when the event happens, so switching it on later works for views built
    // long before.
    if (tracing()) emit(std::move(e));
  };
}

bool World::developmentRun() const {
  return services_.app->isDevelopmentRun();
}

void World::setTemplates(std::shared_ptr<Templates> templates) {
  templates_ = std::move(templates);
}

void World::reportError(const std::exception& e) {
  Log::error(e.what());
}

void World::emit(Event e) {
  // Frame and time are stamped here, overwriting whatever the sender put in them.
  e.frame = time_.frameCount;
  e.time = time_.time;
  events_.emit(std::move(e));
}

// ---- The frame --------------------------------------------------------------------------------

void World::step() {
  // Scaled and unscaled time part here: with a frame of 0.02 s and a timeScale of 0.5, deltaTime
  // is 0.01 while unscaledDeltaTime stays 0.02. A timeScale of 0 stops game time, yet frames go
  // on.
  float dt = clock_->frameSeconds();
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  Log::setClock(time_.frameCount, time_.time);
  scheduler_.setNow(time_.time, time_.frameCount);

  // 1. Input is already written; finished downloads and service completions come in here.
  guarded([&] { downloads().poll(); });
  guarded([&] { services_.gameServices->poll(); });
  // 2-4.
  dispatchPointer();
  // Starts come before updates, so a behaviour that starts now also gets its first update in this
  // frame.
  runStarts();
  runUpdates(kHookUpdate);
  // 5.
  scheduler_.resumeDue();
  runDelayedCalls();
  tickComponents();
  // 6.
  runUpdates(kHookAfterUpdate);
  // 7.
  renderFrame();
  // 8.
  scheduler_.resumeEndOfFrame();
  // 9.
  removeDestroyed();
  finishSceneLoads();
  // Must follow both steps that delete objects. They leave null entries in the update lists, and
  // the next runStarts would dereference them in its sorted insert.
  compactLists();
  input_.endFrame();
  // Time moves on only here, so the whole frame saw the time at which it began.
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;
  // Routines started between frames measure their waits from the coming frame.
  scheduler_.setNow(time_.time, time_.frameCount);
  Log::setClock(time_.frameCount, time_.time);
}

static void forBehaviours(Object& o, const std::function<void(Behaviour&)>& fn) {
  // The count is read again each round, so a component added by a hook is visited too. The
  // activity test also comes just before each call, because an earlier hook may have switched a
  // later behaviour off.
  for (size_t i = 0; i < o.componentCount(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(&o.component(i)); b && b->activeAndEnabled())
      World::guarded([&] { fn(*b); });
}

void World::dispatchPointer() {
  Vec2 at = input_.pointerPosition();
  if (input_.pointerWentDown()) {
    // The object under the pointer is remembered for the whole press. Drag and up go to it even
    // when the pointer has moved off; a press that hit nothing leaves null, and the rest of that
    // press is ignored.
    pressed_ = pick(at);
    if (Object* hit = pressed_.get()) forBehaviours(*hit, [](Behaviour& b) { b.onPointerDown(); });
    return;
  }
  Object* held = pressed_.get();
  if (!held) return;
  if (input_.pointerHeld()) {
    forBehaviours(*held, [](Behaviour& b) { b.onPointerDrag(); });
  } else if (input_.pointerWentUp()) {
    forBehaviours(*held, [](Behaviour& b) { b.onPointerUp(); });
    // A click needs the release to hit the same object as the press. The reference is read again
    // first, since onPointerUp has just run game code.
    if (pressed_.get() && pick(at) == held)
      forBehaviours(*held, [](Behaviour& b) { b.onPointerClick(); });
    pressed_ = nullptr;
  }
}

void World::runStarts() {
  std::vector<Behaviour*> waiting;  // not active yet: they start when they are
  // Starting a behaviour may activate others. They land in the emptied queue and are started by
  // another round, within the same frame.
  while (!startQueue_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(startQueue_);
    for (Behaviour* b : batch) {
      if (b->destroyed_) continue;
      if (!b->activeAndEnabled()) {
        // queuedForStart_ stays true while it waits, which keeps behaviourActivated from queuing
        // it a second time.
        waiting.push_back(b);
        continue;
      }
      b->queuedForStart_ = false;
      b->started_ = true;
      auto insert = [b](std::vector<Behaviour*>& list) {
        // Inserting after the last entry that doesn't sort later keeps the list ordered without a
        // full sort. With orders 0, 10, 10 in the list, a new 10 created later goes to the end and
        // a new 5 to the second place.
        list.insert(std::upper_bound(list.begin(), list.end(), b, runsBefore), b);
      };
      unsigned hooks = b->classInfo().hooks;
      if (hooks & kHookUpdate) insert(updaters_);
      if (hooks & kHookAfterUpdate) insert(afterUpdaters_);
      if (hooks & kHookOverlay) insert(overlayers_);
      guarded([b] { b->start(); });
    }
  }
  startQueue_ = std::move(waiting);
}

void World::runUpdates(unsigned hook) {
  std::vector<Behaviour*>& list = hook == kHookUpdate ? updaters_ : afterUpdaters_;
  // Walks by index because a hook may blank entries. The error is caught per behaviour, so one
  // that throws doesn't cost the others their update.
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b || !b->activeAndEnabled_) continue;
    try {
      if (hook == kHookUpdate)
        b->update();
      else
        b->afterUpdate();
    } catch (const std::exception& e) {
      reportError(e);
    }
  }
}

void World::runDelayedCalls() {
  if (delayed_.empty()) return;
  // Due calls are moved out before any of them runs. A call that a method adds to delayed_
  // meanwhile waits for a later frame, even with no delay, so a self-repeating one can't loop here
  // forever.
  std::vector<DelayedCall> due;
  std::erase_if(delayed_, [&](const DelayedCall& d) {
    if (d.wake > time_.time + kTimeEpsilon) return false;
    due.push_back(d);
    return true;
  });
  // Late calls keep the order of their wake times, and equal times the order of seq: wakes 1.2,
  // 1.0 and 1.0 in one long frame run as the two at 1.0, then 1.2.
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.wake != b.wake ? a.wake < b.wake : a.seq < b.seq;
  });
  for (const DelayedCall& d : due) {
    // An earlier call in this batch may have cancelled or destroyed this one's owner.
    if (d.owner->destroyed_) continue;
    guarded([&] {
      if (!d.owner->receive(nameText(d.method)))
        Log::error("Trying to Invoke method: " + d.owner->className() + "." + nameText(d.method) +
                   " couldn't be called.");
    });
  }
}

void World::joinTicks(Component& c, TickStage stage) {
  ticks_[static_cast<size_t>(stage)].push_back(&c);
}

void World::leaveTicks(Component& c, TickStage stage) {
  std::erase(ticks_[static_cast<size_t>(stage)], &c);
}

// Stages run in the order of their enum values, and within a stage components run in the order
// they joined.
void World::tickComponents() {
  for (auto& stage : ticks_)
    for (size_t i = 0; i < stage.size(); ++i) guarded([&] { stage[i]->tick(time_); });
}

void World::renderFrame() {
  std::vector<Camera*> cameras;
  for (Component* c : list<Camera>())
    if (c->activeAndEnabled()) cameras.push_back(static_cast<Camera*>(c));
  // Lowest depth first, the drawing order; equal depths keep their order in the list.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* cam : cameras) {
    // These hooks run even when the renderer wants no frame, so game logic placed in them behaves
    // the same without a display.
    forBehaviours(cam->object(), [cam](Behaviour& b) { b.beforeCull(*cam); });
    forBehaviours(cam->object(), [cam](Behaviour& b) { b.beforeRender(*cam); });
  }
  bool draw = services_.renderer->wantsFrame();
  if (draw) guarded([&] { services_.renderer->drawScene(*this); });

  overlay_.clear();
  // Each overlay behaviour is called twice a frame, first for Layout and then for Repaint, so
  // onOverlay must cope with both. As with the camera hooks, this doesn't depend on drawing.
  for (OverlayPass pass : {OverlayPass::Layout, OverlayPass::Repaint}) {
    overlay_.begin(pass, screen_.x, screen_.y);
    for (size_t i = 0; i < overlayers_.size(); ++i) {
      Behaviour* b = overlayers_[i];
      if (b && b->activeAndEnabled_) guarded([&] { b->onOverlay(overlay_); });
    }
  }
  if (draw) {
    guarded([&] { services_.renderer->drawOverlay(*this, overlay_); });
    guarded([&] { services_.renderer->present(); });
  }
}

// ---- Lifecycle plumbing -----------------------------------------------------------------------

void World::componentAdded(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->seq_ = nextSeq_++;
}

// Its object is being deleted: nothing of the world may point at it afterwards.
void World::componentRemoved(Component& c) {
  // The flag is cleared before the hook, so detached runs once.
  if (c.attached_) {
    c.attached_ = false;
    c.detached();
  }
  // After destroyNow the behaviour is already marked and forgotten, and this does nothing; it
  // covers components deleted by another route.
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->destroyed_) {
    b->destroyed_ = true;
    forget(*b);
  }
}

// Drops a behaviour from everything that calls it: routines, delayed calls, the start queue and
// the update lists (emptied in place, so that a walk over them in progress keeps its place).
void World::forget(Behaviour& b) {
  scheduler_.stopAll(&b);
  std::erase_if(delayed_, [&b](const DelayedCall& d) { return d.owner == &b; });
  std::erase(startQueue_, &b);
  for (auto* list : {&updaters_, &afterUpdaters_, &overlayers_})
    if (auto it = std::find(list->begin(), list->end(), &b); it != list->end()) {
      *it = nullptr;
      listsDirty_ = true;
    }
}

void World::behaviourActivated(Behaviour& b) {
  if (b.destroyed_) return;
  if (!b.created_) {
    // Set before the hook: if onCreate switches the behaviour off and on again, the nested
    // activation must not create it twice.
    b.created_ = true;
    guarded([&] { b.onCreate(); });
    if (!b.activeAndEnabled()) return;  // onCreate turned it off
  }
  // onEnable runs at each activation, onCreate and start only once. A behaviour that onEnable
  // switches off is still queued here, and runStarts holds it back until it is active.
  guarded([&] { b.onEnable(); });
  if (!b.started_ && !b.queuedForStart_) {
    b.queuedForStart_ = true;
    startQueue_.push_back(&b);
  }
}

void World::behaviourDeactivated(Behaviour& b) {
  // One that was never active has had no onCreate, so it gets no onDisable either.
  if (!b.created_) return;
  guarded([&] { b.onDisable(); });
  // Routines end with their object's activity; disabling only the behaviour keeps them.
  if (!b.object().activeInHierarchy()) scheduler_.stopAll(&b);
}

void World::adoptRoot(std::unique_ptr<Object> root) {
  root->parent_ = nullptr;
  root->linked_ = true;
  roots_.push_back(std::move(root));
}

// Hands ownership to the caller and returns null when the object is not a root. Letting the result
// go out of scope deletes the tree.
std::unique_ptr<Object> World::releaseRoot(Object& root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &root) {
      std::unique_ptr<Object> out = std::move(*it);
      roots_.erase(it);
      out->linked_ = false;
      return out;
    }
  return nullptr;
}

Object& World::attach(std::unique_ptr<Object> tree, Object* parent, bool keepWorld) {
  Object& o = *tree;
  // Read before the move: while the tree is detached its local placement is also its world
  // placement. After adoption the same numbers would be relative to the parent.
  Vec3 pos = o.transform().localPosition();
  Quat rot = o.transform().localRotation();
  if (parent)
    parent->adopt(std::move(tree));
  else
    adoptRoot(std::move(tree));
  if (keepWorld && parent) {
    o.transform().setPosition(pos);
    o.transform().setRotation(rot);
  }
  // Comes last, once the tree is linked and placed, so activity is worked out from its real
  // parent; a root counts as having an active one.
  o.refreshActive(parent ? parent->activeInHierarchy() : true);
  return o;
}

Object& World::createObject(std::string name, Object* parent) {
  return attach(std::make_unique<Object>(*this, std::move(name)), parent, false);
}

// ---- Finding ----------------------------------------------------------------------------------

static Object* findIn(Object& o, std::string_view name) {
  // An inactive object hides its whole subtree. The search goes parent first, then children in
  // order, and the first match wins.
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (Object* f = findIn(o.child(i), name)) return f;
  return nullptr;
}

Object* World::findObject(std::string_view name) const {
  for (auto& r : roots_)
    if (Object* f = findIn(*r, name)) return f;
  return nullptr;
}

Ref<Object> World::find(std::string_view name) const {
  if (Object* o = findObject(name)) return Ref<Object>(o);
  // A failed search gives a reference that carries the name looked for, not a bare null.
  return Ref<Object>::missing("object " + std::string(name));
}

static bool visitAll(Object& o, const std::function<bool(Object&)>& visit) {
  if (!visit(o)) return false;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (!visitAll(o.child(i), visit)) return false;
  return true;
}

void World::forEachObject(const std::function<bool(Object&)>& visit) const {
  // Roots are walked by index with the size read each time, so a visit that adds a root doesn't
  // break the walk. A visit returning false ends it for all trees.
  for (size_t i = 0; i < roots_.size(); ++i)
    if (!visitAll(*roots_[i], visit)) return;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  forEachObject([&](Object& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    return true;
  });
  return out;
}

Component* World::findComponent(std::string_view className) const {
  Component* found = nullptr;
  forEachObject([&](Object& o) {
    // Returning true passes over a destroyed object and goes on with the rest. Unlike the search
    // by name, this one also looks in inactive objects.
    if (o.destroyed()) return true;
    found = o.getByClass(className);
    return found == nullptr;
  });
  return found;
}

// ---- Cameras and picking ----------------------------------------------------------------------

Camera* World::mainCamera() const {
  Camera* first = nullptr;
  for (Component* c : list<Camera>()) {
    if (!c->activeAndEnabled()) continue;
    if (c->object().hasTag("MainCamera")) return static_cast<Camera*>(c);
    // Kept as the answer when no enabled camera has the tag.
    if (!first) first = static_cast<Camera*>(c);
  }
  return first;
}

// Enabled cameras, the one drawn last (the highest depth) first.
std::vector<Camera*> World::camerasFromTop() const {
  std::vector<Camera*> cams;
  for (Component* c : list<Camera>())
    if (c->activeAndEnabled()) cams.push_back(static_cast<Camera*>(c));
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
  return cams;
}

// Asked every frame by each anchored object: one pass, no list made.
Camera* World::cameraFor(const Object& object) const {
  Camera* top = nullptr;
  for (Component* c : list<Camera>()) {
    auto* cam = static_cast<Camera*>(c);
    // The cheap tests come before sees. The strict comparison lets the first of several equal
    // depths win, the same one that camerasFromTop puts first.
    if (cam->activeAndEnabled() && (!top || cam->depth > top->depth) && cam->sees(object))
      top = cam;
  }
  return top;
}

// What is drawn on top is hit first: the cameras are asked from the top down, each about the
// colliders of its own layers, and the first that hits one decides.
Object* World::pick(Vec2 screenPoint) const {
  for (Camera* cam : camerasFromTop()) {
    Ray ray = cam->screenPointToRay(screenPoint);
    Object* best = nullptr;
    float bestDistance = 0;
    for (Component* c : list<BoxCollider>()) {
      if (!c->activeAndEnabled() || !cam->sees(c->object())) continue;
      auto d = static_cast<BoxCollider*>(c)->raycast(ray);
      // The nearest hit wins within one camera only. A far collider seen by the top camera beats a
      // near one seen by a lower camera, since lower cameras are asked only when this one hits
      // nothing.
      if (d && (!best || *d < bestDistance)) {
        best = &c->object();
        bestDistance = *d;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

// ---- Destruction ------------------------------------------------------------------------------

void World::destroy(Object& object) {
  // A second request is ignored, so an object enters the queue once. Until the end of the frame it
  // stays in its tree.
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyQueue_.push_back(&object);
  // Traced when asked for, so a trace reads in the order the game did things.
  if (tracing() && (object.isInstanceRoot() || !object.parent()))
    emit({EventKind::Destroy, object.name(), {}, 0, {}});
}

void World::removeDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    // One batch may hold both a parent and its child. Deleting the parent deletes the child, and
    // its reference then reads null, where the raw pointer would dangle.
    std::vector<Ref<Object>> refs(batch.begin(), batch.end());
    for (auto& r : refs)
      if (Object* o = r.get()) destroyNow(*o);
  }
}

void World::compactLists() {
  if (!listsDirty_) return;
  for (auto* list : {&updaters_, &afterUpdaters_, &overlayers_}) std::erase(*list, nullptr);
  listsDirty_ = false;
}

void World::destroyNow(Object& object) {
  Ref<Object> self(&object);
  // Last hooks, depth-first, while the whole subtree still stands.
  std::vector<Behaviour*> behaviours;
  visitAll(object, [&](Object& o) {
    // Marks the whole subtree, so a hook that calls destroy on part of it is ignored rather than
    // queuing a pointer to something about to be deleted.
    o.pendingDestroy_ = true;
    for (size_t i = 0; i < o.componentCount(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(&o.component(i))) behaviours.push_back(b);
    return true;
  });
  for (Behaviour* b : behaviours) {
    if (b->destroyed_) continue;
    b->destroyed_ = true;
    if (b->activeAndEnabled_) {
      b->activeAndEnabled_ = false;
      guarded([&] { b->onDisable(); });
    }
    // onDestroy is paired with onCreate: a behaviour that was never active gets neither.
    if (b->created_) guarded([&] { b->onDestroy(); });
    // Comes after the hooks, so routines and delayed calls they started are dropped too.
    forget(*b);
  }
  if (!self) return;  // a hook destroyed it already
  // Deleting the tree takes its components out of the world's lists.
  std::unique_ptr<Object> owned =
      object.parent() ? object.parent()->release(object) : releaseRoot(object);
}

// ---- Scenes -----------------------------------------------------------------------------------

// ---- Templates and scenes ---------------------------------------------------------------------

Object& World::instantiate(const std::string& templateName, Object* parent, bool keepWorld) {
  std::unique_ptr<Object> tree =
      templates_ ? templates_->buildTemplate(*this, templateName) : nullptr;
  if (!tree) throw GameError("Instantiate: no template named \"" + templateName + "\"");
  // Sent before attaching, so the Spawn event precedes whatever the new object's own hooks report.
  if (tracing()) emit({EventKind::Spawn, tree->name(), {}, 0, {}});
  return attach(std::move(tree), parent, keepWorld);
}

Object& World::instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                           Object* parent) {
  Object& o = instantiate(templateName, parent, false);
  // Set after attaching, because both are world values and depend on the parent the object now
  // has.
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  return o;
}

bool World::hasScene(const std::string& name) const {
  return templates_ && templates_->hasScene(name);
}

void World::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded: it is not in the build");
    return;
  }
  // Only the name is kept; the change happens at the end of the frame, and a later request in the
  // same frame replaces this one.
  pendingScene_ = name;
}

void World::loadScene(int buildIndex) {
  std::string name = templates_ ? templates_->sceneAt(buildIndex) : std::string();
  if (name.empty()) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  pendingScene_ = name;
}

std::shared_ptr<SceneLoad> World::loadSceneInBackground(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  if (!hasScene(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded: it is not in the build");
    // Marked done though nothing loads, so code that waits for the load isn't left waiting
    // forever.
    load->done_ = true;
    return load;
  }
  backgroundLoads_.push_back(load);
  return load;
}

void World::finishSceneLoads() {
  // Taken out first, so a loadScene call made by the old scene's last hooks is kept for the next
  // frame rather than wiped.
  std::string next = std::move(pendingScene_);
  pendingScene_.clear();
  for (auto it = backgroundLoads_.begin(); it != backgroundLoads_.end();) {
    auto& load = *it;
    // A load takes at least two frame ends: requested in frame 5, it turns ready at the end of 5
    // and takes effect at the end of 6, or later while allowActivation is false. It then wins over
    // a plain loadScene, and the last of several wins.
    if (load->ready_ && load->allowActivation) {
      next = load->name_;
      load->done_ = true;
      it = backgroundLoads_.erase(it);
    } else {
      load->ready_ = true;
      ++it;
    }
  }
  if (!next.empty()) replaceScene(next);
}

// The old scene goes first, so the new one's objects never meet it; a scene that cannot be built
// leaves the world empty, with its error in the log.
void World::replaceScene(const std::string& name) {
  // Checked again before anything is destroyed, because the templates may have been replaced since
  // the request.
  if (!hasScene(name)) return;
  while (!roots_.empty()) destroyNow(*roots_.back());
  pressed_ = nullptr;
  std::vector<std::unique_ptr<Object>> trees;
  try {
    trees = templates_->buildScene(*this, name);
  } catch (const std::exception& e) {
    reportError(e);
    return;
  }
  // Names and times are set before the trees are attached, so hooks that run on attaching already
  // see the new scene as current.
  previousSceneName_ = std::exchange(sceneName_, name);
  sceneIndex_ = templates_->buildIndexOf(name);
  time_.sceneStartTime = time_.time + time_.deltaTime;  // the new scene's first frame starts at 0
  if (tracing()) emit({EventKind::Scene, name, {}, 0, {}});
  for (auto& t : trees) attach(std::move(t), nullptr, false);
}

}  // namespace gunsim
