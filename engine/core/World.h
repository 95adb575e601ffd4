// The world: the scene's objects, the frame loop, time, input, routines, templates, scenes and
// the platform's services. One frame, in this fixed order:
//   1. input is taken (backends wrote it before step());
//   2. pointer handlers: press, drag, release, click on colliders;
//   3. start of each behaviour created since the last frame;
//   4. update of every active behaviour, by class execution order, then creation order;
//   5. routines whose wait is over (frame, time, condition), then due delayed calls;
//      then animators, particles and audio advance;
//   6. afterUpdate;
//   7. cameras' beforeCull and beforeRender hooks; drawing; the overlay (layout, repaint);
//   8. routines waiting for the end of the frame;
//   9. destroyed objects are removed, a requested scene replaces the current one, the clock
//      advances.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Events.h"
#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Overlay.h"
#include "engine/routine/Scheduler.h"

namespace gunsim {

class Templates;
class Camera;
class Renderer;
class AudioOutput;
class HostBridge;
class GameServices;
class SettingsStore;
class Downloads;
class Files;
class ImageCodec;
class UrlOpener;
class Application;

// The platform as the world sees it. A world starts with null, in-memory or recording services
// (nothing is drawn, played, downloaded or saved); the program or the test harness points them
// at real ones. Every pointer stays set.
struct Services {
  HostBridge* host = nullptr;
  GameServices* gameServices = nullptr;
  SettingsStore* settings = nullptr;
  Downloads* downloads = nullptr;
  Files* files = nullptr;
  ImageCodec* images = nullptr;
  UrlOpener* urls = nullptr;
  Application* app = nullptr;
  Renderer* renderer = nullptr;
  AudioOutput* audio = nullptr;
};

// A scene load started in the background; it activates when allowed.
class SceneLoad : public Pending {
 public:
  bool done() const override { return done_; }
  float progress() const { return done_ ? 1.0f : (ready_ ? 0.9f : 0.0f); }
  bool allowActivation = false;

 private:
  friend class World;
  std::string name_;
  bool ready_ = false;
  bool done_ = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Frame ------------------------------------------------------------------------------
  // Runs one whole frame.
  void step();
  const Time& time() const { return time_; }
  // Takes effect from the next frame.
  void setTimeScale(float scale) { time_.timeScale = scale; }
  void setFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
  // The clock that gives each frame its length (the world keeps a fixed 1/60 s one by default).
  void setClock(Clock& clock) { clock_ = &clock; }
  Input& input() { return input_; }
  Scheduler& scheduler() { return scheduler_; }
  // Screen size in pixels, for cameras, picking and the overlay.
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 size) { screen_ = size; }

  // ---- Objects ----------------------------------------------------------------------------
  // A new empty active object, as a root or under parent (local placement zero).
  Object& createObject(std::string name, Object* parent = nullptr);
  // The first active object of that exact name, in tree order; empty when there is none.
  Ref<Object> find(std::string_view name) const;
  Object* findObject(std::string_view name) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // Removed with its subtree at the end of this frame (onDisable and onDestroy run then); the
  // destroy event is traced now.
  void destroy(Object& object);
  size_t rootCount() const { return roots_.size(); }
  Object& root(size_t i) const { return *roots_[i]; }
  // Visits every object (active or not) depth-first; stop by returning false.
  void forEachObject(const std::function<bool(Object&)>& visit) const;
  // The first live behaviour of a class, by registered name.
  Component* findComponent(std::string_view className) const;
  template <class T>
  T* findBehaviour() const {
    for (Component* c : list<T>())
      if (!static_cast<T*>(c)->object().destroyed()) return static_cast<T*>(c);
    return nullptr;
  }

  // ---- Templates and scenes ---------------------------------------------------------------
  // Where templates and scenes come from (the loaded content); none at first.
  void setTemplates(std::shared_ptr<Templates> templates);
  Templates* templates() const { return templates_.get(); }
  // An instance of the template named name, called name + "(Clone)", under parent (or a root).
  // keepWorld: the template's placement is taken as world placement. Throws GameError for an
  // unknown template or one that cannot be built.
  Object& instantiate(const std::string& templateName, Object* parent = nullptr,
                      bool keepWorld = false);
  Object& instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                      Object* parent = nullptr);
  // Attaches a detached tree under parent (or as a root): onCreate and onEnable run across it.
  // keepWorld: the tree's placement is taken as world placement.
  Object& attach(std::unique_ptr<Object> tree, Object* parent, bool keepWorld);
  // Replaces the current scene at the end of this frame. Unknown names log an error.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  // Prepares a scene; it replaces the current one at the end of the frame in which
  // allowActivation is true.
  std::shared_ptr<SceneLoad> loadSceneInBackground(const std::string& name);
  bool hasScene(const std::string& name) const;
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // The scene that the current one replaced; empty while the first scene of the run is current.
  const std::string& previousSceneName() const { return previousSceneName_; }

  // ---- Cameras and picking ------------------------------------------------------------------
  // The enabled camera of the object tagged "MainCamera", else the first enabled camera.
  Camera* mainCamera() const;
  // The topmost enabled camera whose layers hold the object; null when none draws it.
  Camera* cameraFor(const Object& object) const;
  // The object whose collider is hit first by a ray through screenPoint: from the topmost
  // camera that hits any collider of its layers (a single camera: the main one).
  Object* pick(Vec2 screenPoint) const;
  Object* pressedObject() const { return pressed_.get(); }

  // ---- Services, events -------------------------------------------------------------------
  Services& services() { return services_; }
  HostBridge& host() const { return *services_.host; }
  GameServices& gameServices() const { return *services_.gameServices; }
  // The store, the downloads and the URL opener forward to the services and report what passes
  // through them (values stored, downloads handed over, addresses opened) as events.
  SettingsStore& settings() const;
  Downloads& downloads() const;
  Files& files() const { return *services_.files; }
  ImageCodec& images() const { return *services_.images; }
  UrlOpener& urls() const;
  Application& app() const { return *services_.app; }
  Renderer& renderer() const { return *services_.renderer; }
  AudioOutput& audio() const { return *services_.audio; }
  bool developmentRun() const;

  EventBus& events() { return events_; }
  bool tracing() const { return events_.listening(); }
  // Stamps the event with the frame and time and hands it to the listeners.
  void emit(Event e);

  // ---- Components that move with time -------------------------------------------------------
  // After the routines and delayed calls, every component that joined a stage ticks: all of the
  // first stage in the order they joined, then the second, then the third.
  enum class TickStage : uint8_t { Animation, Effects, Sound };
  void joinTicks(Component& c, TickStage stage);
  void leaveTicks(Component& c, TickStage stage);

  // ---- Component lists (engine components enlist themselves) ------------------------------
  template <class T>
  const std::vector<Component*>& list() const {
    static const std::vector<Component*> empty;
    auto it = lists_.find(typeid(T));
    return it == lists_.end() ? empty : it->second;
  }
  template <class T>
  void enlist(Component* c) {
    lists_[typeid(T)].push_back(c);
  }
  template <class T>
  void delist(Component* c) {
    auto& v = lists_[typeid(T)];
    std::erase(v, c);
  }

  // A seed for a component's own random stream (particles): deterministic, different for each
  // call, and independent of the game's random source.
  uint64_t streamSeed() { return ++streamSeeds_ * 0x9E3779B97F4A7C15ull; }

  // The overlay of this frame (what the repaint calls queued).
  const Overlay& overlay() const { return overlay_; }

  // Runs fn, logging what it throws; the error model's boundary around each call.
  template <class Fn>
  static void guarded(Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportError(e);
    }
  }
  static void reportError(const std::exception& e);

 private:
  friend class Object;
  friend class Component;
  friend class Behaviour;
  friend class Scheduler;

  // Emits what the observed services report, when anyone listens.
  std::function<void(Event)> reporter();

  // Lifecycle plumbing used by Object and Component.
  void behaviourActivated(Behaviour& b);
  void behaviourDeactivated(Behaviour& b);
  void componentAdded(Component& c);
  void componentRemoved(Component& c);
  void forget(Behaviour& b);
  void adoptRoot(std::unique_ptr<Object> root);
  std::unique_ptr<Object> releaseRoot(Object& root);

  std::vector<Camera*> camerasFromTop() const;

  // Frame steps.
  void dispatchPointer();
  void runStarts();
  void runUpdates(unsigned hook);
  void runDelayedCalls();
  void tickComponents();
  void renderFrame();
  void removeDestroyed();
  void compactLists();
  void finishSceneLoads();
  void replaceScene(const std::string& name);
  void destroyNow(Object& object);

  struct DelayedCall {
    double wake;
    uint64_t seq;
    Behaviour* owner;
    NameId method;
  };

  Time time_;
  FixedStepClock defaultClock_;
  Clock* clock_ = &defaultClock_;
  Input input_;
  Scheduler scheduler_;
  Overlay overlay_;
  Vec2 screen_{1280, 720};
  EventBus events_;
  Services services_;
  std::shared_ptr<Templates> templates_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::unordered_map<std::type_index, std::vector<Component*>> lists_;
  std::array<std::vector<Component*>, 3> ticks_;  // by TickStage

  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> updaters_, afterUpdaters_, overlayers_;  // sorted by (order, seq)
  bool listsDirty_ = false;
  std::vector<Object*> destroyQueue_;
  std::vector<DelayedCall> delayed_;
  uint64_t nextSeq_ = 1;
  uint64_t nextDelayedSeq_ = 1;
  uint64_t streamSeeds_ = 0;
  Ref<Object> pressed_;
  bool pressedThisFrame_ = false;

  std::string sceneName_;
  int sceneIndex_ = -1;
  std::string previousSceneName_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;

  struct Defaults;
  std::unique_ptr<Defaults> defaults_;
};

}  // namespace gunsim
