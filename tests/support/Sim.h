// The test harness: a world in fixed-step mode with a seed, a temporary data folder, the
// recording host and game services, an in-memory store, and every registered static reset.
// Tests drive it as a player would (press objects by name through real picking, the back key,
// tilt, time) and read what a player or the host would see.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Events.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/core/World.h"
#include "engine/host/RecordingGameServices.h"
#include "engine/host/RecordingHost.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/NullPlatform.h"

namespace gunsim {

class Camera;

class Sim {
 public:
  explicit Sim(uint64_t seed = 1, float step = 1.0f / 60.0f);
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  World& world() { return *world_; }
  // The templates and scenes the world builds from; empty at first.
  Assets& assets() { return *assets_; }
  void setAssets(std::shared_ptr<Assets> assets);

  // ---- Time ----
  void frame() { world_->step(); }
  void frames(int n);
  // Steps until at least `seconds` of game time have passed.
  void advance(float seconds);
  long frameCount() const { return world_->time().frameCount; }
  double time() const { return world_->time().time; }

  // ---- Input, as a player ----
  // The pointer is touch 0 as well, as the program makes the mouse.
  // Pointer down over the collider of the first active object of that name; one frame.
  void press(const std::string& name);
  void pressAt(Vec2 pixels);
  // Pointer up where it is; one frame.
  void release();
  // press, release.
  void tap(const std::string& name);
  // Press over name (or at a pixel), move by `by` pixels over `steps` frames, release.
  void drag(const std::string& name, Vec2 by, int steps = 10);
  void dragFrom(Vec2 from, Vec2 by, int steps = 10);
  void pointerAt(Vec2 pixels) { world_->input().movePointer(pixels); }
  void back();
  void tilt(Vec3 g) { world_->input().setAcceleration(g); }
  // Screen pixel of the centre of the object's collider (or of the object).
  Vec2 screenPointOf(const std::string& name);

  // ---- What happened ----
  const std::vector<LogLine>& log() const { return log_; }
  bool logged(const std::string& text, LogLevel level) const;
  int countLogged(const std::string& text) const;
  // Error lines only.
  std::vector<std::string> errors() const;
  const std::vector<Event>& events() const { return events_; }
  std::vector<Event> events(EventKind kind) const;
  // States played on the object at that instance path ("Telo/okidac"), in order.
  std::vector<std::string> statesPlayed(const std::string& path) const;
  int soundsPlayed(const std::string& objectName) const;
  int particlesEmitted(const std::string& objectName) const;
  std::vector<std::string> spawned() const;
  std::vector<std::string> destroyed() const;
  void clearRecords();

  RecordingHost& host() { return host_; }
  RecordingGameServices& gameServices() { return services_; }
  MemorySettingsStore& store() { return store_; }
  BasicApplication& app() { return app_; }
  RecordingUrlOpener& urls() { return urls_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::unique_ptr<World> world_;
  std::shared_ptr<Assets> assets_;
  FixedStepClock clock_;
  RecordingHost host_;
  RecordingGameServices services_;
  MemorySettingsStore store_;
  BasicApplication app_;
  RecordingUrlOpener urls_;
  std::filesystem::path dataDir_;
  std::vector<LogLine> log_;
  std::vector<Event> events_;
  int sink_ = 0;
};

// The scene's main camera, ten units in front of the origin, as scenes place it: what pointer
// presses are picked through.
Camera& addMainCamera(World& world, std::string name = "Main Camera");

// A code-made component spec: component("Animator", {{"defaultState", Value::string("idle")}}).
ComponentSpec component(std::string className,
                        std::vector<std::pair<std::string, Value>> fields = {});

}  // namespace gunsim
