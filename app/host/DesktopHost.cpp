/*
 * Answers the game's host calls by looking the method name up in a table of functions that the
 * constructor fills. Most entries act on the effects or the world at once and return an empty
 * string. An answer the game must hear about later goes into a queue, which poll() empties by
 * finding a component by class name and sending it the message. Analytics events are appended to a
 * file as JSON lines.
 */
#include "app/host/DesktopHost.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include "app/DesktopEffects.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"

namespace gunsim {

namespace {

// A phone's buzz: long for a shot, short for a click of the mechanism ("2").
constexpr float kVibrateSeconds = 0.2f, kVibrateStrength = 0.6f;
constexpr float kPulseSeconds = 0.08f, kPulseStrength = 0.4f;
constexpr float kFlashSeconds = 0.06f;

}  // namespace

DesktopHost::DesktopHost(World& world, DesktopEffects& effects, std::filesystem::path dataFolder,
                         Pages pages)
    : world_(world),
      effects_(effects),
      analytics_(std::move(dataFolder) / kAnalyticsFile),
      pages_(std::move(pages)) {
  // Wraps an effect without a result as a table entry, which must return a string. The effect is
  // copied into the entry, so it outlives the constructor; it captures this, so the host must stay
  // at one address.
  auto none = [](auto&& effect) {
    return [effect](const std::vector<std::string>& args) {
      effect(args);
      return std::string();
    };
  };

  methods_["ShowBanner"] = none([this](auto&) { effects_.setStatus("banner", "shown"); });
  methods_["HideBanner"] = none([this](auto&) { effects_.setStatus("banner", "hidden"); });
  for (const char* ad : {"Zazoriz_Reklame", "reklama_Home_NoAdmob"})
    methods_[ad] = none([this, ad](auto&) { countAd(ad); });

  methods_["callFlurry_single"] = none([this](const std::vector<std::string>& args) {
    if (args.empty()) throw GameError("callFlurry_single needs the event's text");
    appendAnalytics(args[0]);
  });

  methods_["Flash"] = none([this](auto&) { effects_.flash(kFlashSeconds); });
  methods_["Vibrate"] = none([this](const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "2")
      effects_.shake(kPulseSeconds, kPulseStrength);
    else
      effects_.shake(kVibrateSeconds, kVibrateStrength);
  });

  methods_["HasCameraaPremission"] = [this](auto&) {
    return std::string(cameraPermission_ ? "true" : "false");
  };
  // Button 0 allows and any other index denies, so closing the dialog, which ScreenEffects answers
  // with the last button, denies too. Effects that answer inside dialog(), as QuietEffects does,
  // still reach the game later, because the answer is queued.
  methods_["RequestCameraPremission"] = none([this](auto&) {
    effects_.dialog("Allow the flashlight?", {"Allow", "Deny"}, [this](int chosen) {
      cameraPermission_ = chosen == 0;
      queueCallback("guicontrol", "GivePremissionToCameraFromAS",
                    cameraPermission_ ? "true" : "false");
    });
  });

  // Cancel stands last so that Escape or a click outside, which pick the last button, keep the
  // game running.
  methods_["show_custom_exit"] = none([this](auto&) {
    effects_.dialog("Quit the game?", {"Quit", "Cancel"}, [this](int chosen) {
      if (chosen == 0) world_.app().quit();
    });
  });

  auto share = none([this](auto&) {
    effects_.setClipboard("Try the gun simulator: " + pages_.store);
    effects_.notice("Link copied to the clipboard");
  });
  auto rate = none([this](auto&) { world_.urls().open(pages_.store); });
  auto more = none([this](auto&) { world_.urls().open(pages_.publisher); });
  methods_["Share"] = methods_["share"] = share;
  methods_["Rate"] = methods_["rate"] = rate;
  methods_["More"] = methods_["more"] = more;

  // On a phone the host answers once its own splash is done; here there is nothing to wait for.
  methods_["prikaziContinue"] =
      none([this](auto&) { queueCallback("SplashLoad", "nastaviContinueIzAS", ""); });
}

std::string DesktopHost::call(const std::string& method, const std::vector<std::string>& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) throw GameError("the desktop host has no method " + method);
  return it->second(args);
}

void DesktopHost::poll() {
  // Callbacks sent while delivering wait for the next poll.
  std::vector<Callback> due = std::exchange(callbacks_, {});
  for (const Callback& c : due) {
    // Looked up at delivery, not when queued, so the scene of that moment decides who receives.
    // Without a receiver the message is dropped and the rest still go out in order.
    Component* receiver = world_.findComponent(c.receiverClass);
    if (!receiver) {
      Log::error("no " + c.receiverClass + " in the scene to receive " + c.message);
      continue;
    }
    World::guarded([&] { receiver->object().sendMessage(c.message, c.argument); });
  }
}

void DesktopHost::queueCallback(std::string receiverClass, std::string message,
                                std::string argument) {
  callbacks_.push_back({std::move(receiverClass), std::move(message), std::move(argument)});
}

void DesktopHost::countAd(const std::string& method) {
  int n = ++adRequests_[method];
  effects_.setStatus(method, std::to_string(n) + " requested, none shown");
}

void DesktopHost::appendAnalytics(const std::string& event) {
  // Not checked here: without the folder the file does not open, and the test at the end throws.
  std::error_code ec;
  std::filesystem::create_directories(analytics_.parent_path(), ec);
  std::ofstream out(analytics_, std::ios::app | std::ios::binary);
  // Begins with a comma and closes the object opened below: event hi at frame 120 and 2 seconds
  // gives {"event":"hi","frame":120,"time":2.000}.
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, ",\"frame\":%ld,\"time\":%.3f}", world_.time().frameCount,
                world_.time().unscaledTime);
  out << "{\"event\":" << jsonQuote(event) << stamp << '\n';
  // Pushes out the buffered line first, so that a failed write shows in the stream's state before
  // the test.
  out.flush();
  if (!out) throw GameError("cannot write " + analytics_.string());
}

}  // namespace gunsim
