// The host activity in a browser: the desktop host, with what a phone's browser can do in its
// place. "Vibrate" buzzes through the Vibration API as well as shaking the view; "Flash" lights
// the camera's torch once the player has allowed the camera (the permission question is the
// browser's own, answered by "GivePremissionToCameraFromAS" as on the desktop); "Share" goes
// through the Web Share API or, without it, the clipboard; analytics are written to the console.
// Links ("Rate", "More", the banners) open in a new tab through the URL opener.
#pragma once

#include <string>
#include <vector>

#include "app/host/DesktopHost.h"
#include "engine/host/HostBridge.h"

namespace gunsim {

class WebHost final : public HostBridge {
 public:
  // The desktop host takes every call the browser has nothing better for. It must outlive this.
  explicit WebHost(DesktopHost& desktop, std::string storePage = DesktopHost::Pages{}.store);

  std::string call(const std::string& method, const std::vector<std::string>& args) override;

  // The browser's answer to the camera question (from the page, between frames).
  void cameraAnswered(bool granted);

 private:
  DesktopHost& desktop_;
  std::string storePage_;
  bool torch_ = false;
};

}  // namespace gunsim
