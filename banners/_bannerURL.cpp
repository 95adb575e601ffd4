#include "banners/_bannerURL.h"

#include "banners/BannerDownloader.h"
#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "services/HostActivity.h"

namespace gunsim {

// The store page is opened first: a failing host call after it cannot take it back.
void _bannerURL::openHere() {
  if (BannerDownloader::linkToOpen.empty()) {
    Log::warning("_bannerURL: no store link yet");
    return;
  }
  world().urls().open(BannerDownloader::linkToOpen);
  hostCall(world(), "callFlurry_single", {"[ Baner0: " + BannerDownloader::appToOpen + " ] "});
}

GUNSIM_REGISTER(_bannerURL) {
  c.message("openHere", &_bannerURL::openHere);
}

}  // namespace gunsim
