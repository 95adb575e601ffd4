// The host activity on a desktop: each host call gets the effect a desktop player expects.
// There is no advertising (banner and ad requests only show on the developer overlay),
// analytics go to a local file, the flashlight is a screen flash, vibration a shake, and the
// exit and camera-permission questions are in-game dialogs. Callbacks go to the game as
// messages by name, from poll(), never inside the call that caused them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/host/HostBridge.h"

namespace gunsim {

class World;
class DesktopEffects;

class DesktopHost final : public HostBridge {
 public:
  // The pages that "Rate" and "More" open and "Share" passes on.
  struct Pages {
    std::string store = "https://gunsim.example/store";
    std::string publisher = "https://gunsim.example/more-games";
  };

  // The analytics events, one JSON line each, in the data folder.
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  // dataFolder: where kAnalyticsFile is appended to (created if missing).
  DesktopHost(World& world, DesktopEffects& effects, std::filesystem::path dataFolder, Pages pages);
  DesktopHost(World& world, DesktopEffects& effects, std::filesystem::path dataFolder)
      : DesktopHost(world, effects, std::move(dataFolder), Pages{}) {}

  // Throws GameError for a method the desktop does not have, or when the call cannot be done.
  std::string call(const std::string& method, const std::vector<std::string>& args) override;

  // Delivers the callbacks queued since the last poll. Call once per frame, before World::step(),
  // so that a callback caused in one frame arrives at the start of the next.
  void poll();

  // A message to the first live behaviour of receiverClass, delivered by the next poll().
  void queueCallback(std::string receiverClass, std::string message, std::string argument);

  // The camera-permission answer given in this run; false until one is given.
  bool cameraPermission() const { return cameraPermission_; }
  const std::filesystem::path& analyticsFile() const { return analytics_; }

 private:
  struct Callback {
    std::string receiverClass;  // the first live behaviour of this class receives it
    std::string message;
    std::string argument;
  };
  using Method = std::function<std::string(const std::vector<std::string>&)>;

  void countAd(const std::string& method);
  void appendAnalytics(const std::string& event);

  World& world_;
  DesktopEffects& effects_;
  std::filesystem::path analytics_;
  Pages pages_;
  std::unordered_map<std::string, Method> methods_;
  std::map<std::string, int> adRequests_;
  std::vector<Callback> callbacks_;
  bool cameraPermission_ = false;
};

}  // namespace gunsim
