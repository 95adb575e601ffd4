/*
 * Runs a world one fixed step at a time and records what it does. The constructor connects the
 * world to in-memory services and to two recorders, one for log lines and one for events. Input
 * helpers set the pointer and touch state and then step, so their effect can be read when they
 * return. The query functions filter the two records, which grow until clearRecords is called.
 */
#include "tests/support/Sim.h"

#include <cmath>
#include <random>

#include "engine/base/Random.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Registry.h"

namespace gunsim {

Sim::Sim(uint64_t seed, float step) : clock_(step) {
  // Statics and the random seed come before the world, so that nothing built below sees values
  // left by an earlier test.
  Registry::resetStatics();
  Random::seed(seed);
  std::random_device rd;
  // The random name keeps test programs that run at the same time out of each other's folders.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("gunsim-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dataDir_);
  // The sink captures this, so the destructor has to remove it. Lines logged before this point are
  // not recorded.
  sink_ = Log::addSink([this](const LogLine& l) { log_.push_back(l); });
  world_ = std::make_unique<World>();
  world_->setClock(clock_);
  setAssets(std::make_shared<Assets>());
  Services& s = world_->services();
  // The world gets plain pointers to members of this Sim and doesn't own them.
  s.host = &host_;
  s.gameServices = &services_;
  s.settings = &store_;
  s.app = &app_;
  s.urls = &urls_;
  world_->events().listen([this](const Event& e) { events_.push_back(e); });
}

Sim::~Sim() {
  // The world goes first, by hand. It is the first member declared, so it would otherwise be
  // destroyed last, after the services and records it still points to.
  world_.reset();
  Log::removeSink(sink_);
  // With an error code, a folder that can't be removed doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void Sim::setAssets(std::shared_ptr<Assets> assets) {
  assets_ = std::move(assets);
  world_->setTemplates(assets_);
}

void Sim::frames(int n) {
  for (int i = 0; i < n; ++i) world_->step();
}

void Sim::advance(float seconds) {
  // The small tolerance in the loop stops rounding from adding a step: 0.5 s at 1/60 takes 30
  // steps, not 31. Zero or negative seconds take none.
  double until = world_->time().time + seconds;
  while (world_->time().time < until - 1e-6) world_->step();
}

Vec2 Sim::screenPointOf(const std::string& name) {
  Object* o = world_->findObject(name);
  if (!o) throw GameError("no active object named " + name);
  Camera* cam = world_->cameraFor(*o);
  if (!cam) throw GameError("no camera draws " + name);
  Vec3 centre = o->transform().position();
  // A collider's centre is in the object's local space, so it has to go through the transform
  // before it is projected.
  if (auto* c = o->get<BoxCollider>()) centre = o->transform().transformPoint(c->center);
  Vec3 s = cam->worldToScreenPoint(centre);
  return {s.x, s.y};
}

// The pointer is also touch 0, as the program makes the mouse.
void Sim::press(const std::string& name) {
  pressAt(screenPointOf(name));
}

void Sim::pressAt(Vec2 pixels) {
  // Pointer and touch are both set before the step, so the same frame sees the two of them.
  world_->input().setPointer(pixels, true);
  world_->input().touchDown(0, pixels);
  world_->step();
}

void Sim::release() {
  world_->input().setPointerDown(false);
  world_->input().touchUp(0);
  world_->step();
}

void Sim::tap(const std::string& name) {
  press(name);
  release();
}

void Sim::drag(const std::string& name, Vec2 by, int steps) {
  dragFrom(screenPointOf(name), by, steps);
}

void Sim::dragFrom(Vec2 from, Vec2 by, int steps) {
  pressAt(from);
  for (int i = 1; i <= steps; ++i) {
    // Each position is measured from the start, so rounding doesn't build up. Moving 100 pixels in
    // 10 steps visits 10, 20 and so on to 100, and takes 12 frames with the press and the release.
    const Vec2 at = from + by * (static_cast<float>(i) / steps);
    world_->input().movePointer(at);
    world_->input().touchMove(0, at);
    world_->step();
  }
  release();
}

void Sim::back() {
  world_->input().pressBack();
  world_->step();
}

// The whole text and the level must match; part of a line is not enough.
bool Sim::logged(const std::string& text, LogLevel level) const {
  for (auto& l : log_)
    if (l.text == text && l.level == level) return true;
  return false;
}

int Sim::countLogged(const std::string& text) const {
  int n = 0;
  for (auto& l : log_)
    if (l.text == text) ++n;
  return n;
}

std::vector<std::string> Sim::errors() const {
  std::vector<std::string> out;
  for (auto& l : log_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<Event> Sim::events(EventKind kind) const {
  std::vector<Event> out;
  for (auto& e : events_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

std::vector<std::string> Sim::statesPlayed(const std::string& path) const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e.kind == EventKind::Anim && e.obj == path) out.push_back(e.text);
  return out;
}

int Sim::soundsPlayed(const std::string& objectName) const {
  int n = 0;
  for (auto& e : events_)
    if (e.kind == EventKind::Sound && e.obj == objectName) ++n;
  return n;
}

// Adds up the amounts carried by the events, not the events themselves: bursts of 3 and 5 give 8.
int Sim::particlesEmitted(const std::string& objectName) const {
  int n = 0;
  for (auto& e : events_)
    if (e.kind == EventKind::Emit && e.obj == objectName) n += static_cast<int>(e.value);
  return n;
}

std::vector<std::string> Sim::spawned() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e.kind == EventKind::Spawn) out.push_back(e.obj);
  return out;
}

std::vector<std::string> Sim::destroyed() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e.kind == EventKind::Destroy) out.push_back(e.obj);
  return out;
}

// Clears the log, the events and the host's calls. The game services' reports and the stored
// settings stay.
void Sim::clearRecords() {
  log_.clear();
  events_.clear();
  host_.clear();
}

Camera& addMainCamera(World& world, std::string name) {
  Object& cam = world.createObject(std::move(name));
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition({0, 0, -10});
  return cam.add<Camera>();
}

ComponentSpec component(std::string className, std::vector<std::pair<std::string, Value>> fields) {
  return ComponentSpec{std::move(className), std::move(fields), 0};
}

}  // namespace gunsim
