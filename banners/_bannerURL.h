// _bannerURL: the touch on a cross-promotion banner. Opens the promoted app's store page that
// BannerDownloader found, then reports the touch to the host activity as an analytics event.
//
// Message: openHere (bound to the banner's button). Host call: "callFlurry_single".
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class _bannerURL : public Behaviour {
 public:
  void openHere();
};

}  // namespace gunsim
