#include "app/web/WebHost.h"

#include <emscripten.h>

namespace gunsim {

namespace {

// How long the torch stays lit for one shot, and a phone's buzz (long, or short for "2").
constexpr int kTorchMillis = 70;
constexpr int kVibrateMillis = 200, kPulseMillis = 80;

EM_JS(void, pageVibrate, (int millis), {
  if (navigator.vibrate) navigator.vibrate(millis);
});

EM_JS(void, pageTorch, (int millis), { Module.gunsimPage.torch(millis); });

EM_JS(void, pageAskCamera, (), { Module.gunsimPage.askCamera(); });

EM_JS(void, pageAnalytics, (const char* event),
      { console.info("analytics", UTF8ToString(event)); });

// 1 when the page shared the text itself, 0 when the caller must copy it.
EM_JS(int, pageShare, (const char* text),
      { return Module.gunsimPage.share(UTF8ToString(text)) ? 1 : 0; });

}  // namespace

WebHost::WebHost(DesktopHost& desktop, std::string storePage)
    : desktop_(desktop), storePage_(std::move(storePage)) {}

std::string WebHost::call(const std::string& method, const std::vector<std::string>& args) {
  if (method == "Vibrate") {
    pageVibrate(!args.empty() && args[0] == "2" ? kPulseMillis : kVibrateMillis);
  } else if (method == "Flash") {
    if (torch_) pageTorch(kTorchMillis);
  } else if (method == "HasCameraaPremission") {
    return torch_ ? "true" : "false";
  } else if (method == "RequestCameraPremission") {
    pageAskCamera();
    return {};
  } else if (method == "Share" || method == "share") {
    if (pageShare(("Try the gun simulator: " + storePage_).c_str())) return {};
  } else if (method == "callFlurry_single") {
    if (args.empty()) return desktop_.call(method, args);  // says what is missing
    pageAnalytics(args[0].c_str());
    return {};
  }
  return desktop_.call(method, args);
}

void WebHost::cameraAnswered(bool granted) {
  torch_ = granted;
  desktop_.queueCallback("guicontrol", "GivePremissionToCameraFromAS", granted ? "true" : "false");
}

}  // namespace gunsim
