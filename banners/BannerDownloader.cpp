/*
 * Runs the banners as a chain of routines: onCreate picks a server and starts downloadList, which
 * starts three picture downloads, waits for the last to finish and hands over to rotate. The
 * pictures belong to the instance, but the download counter, the finished flag, the pause and the
 * picture index are statics shared by the class. A missing server or list, or no usable picture at
 * all, ends the chain with the banners hidden.
 */
#include "banners/BannerDownloader.h"

#include "banners/BannerServer.h"
#include "engine/base/Chars.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Downloads.h"

namespace gunsim {

void BannerDownloader::onCreate() {
  downloadCounter = 0;
  // Read once: changing intervalTime later does not alter the pause rotate uses.
  waitTime = seconds(static_cast<float>(intervalTime));
  if (URL_LOCATIONS.empty()) {
    Log::warning("BannerDownloader: no banner server in URL_LOCATIONS; the banners stay hidden");
    hideBanners();
    return;
  }
  // Replaces whatever URL_LOCATION the scene set. The list is known not to be empty here.
  URL_LOCATION = URL_LOCATIONS[Random::range(0, static_cast<int>(URL_LOCATIONS.size()))];
  startRoutine(downloadList());
}

// The common start of each address; callers add the ending, ".txt" for the list or "_1.png" for
// the first picture.
std::string BannerDownloader::filesAddress() const {
  return bannerFiles(URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME);
}

std::string BannerDownloader::randomQuery() {
  return shortestText(Random::range(0.0f, 100.0f));
}

void BannerDownloader::hideBanners() {
  for (Ref<Object>& banner : banners) banner->setActive(false);
}

// The list names the promoted app: its id is the text after the first "=" up to the next "=" or
// the end, taken as it is.
Routine BannerDownloader::downloadList() {
  hideBanners();
  // The flag is static and may still be true from an earlier instance, which would let the wait
  // below pass at once.
  didFinishDownload = false;
  auto list = world().downloads().fetchText(filesAddress() + ".txt?q=" + randomQuery());
  co_await pending(list);
  if (!list->error().empty()) {
    Log::warning("BannerDownloader: no banner list at " + list->url() + ": " + list->error());
    co_return;
  }
  const std::string body = bannerList(*list);
  const size_t first = body.find('=');
  if (first == std::string::npos) {
    Log::warning("BannerDownloader: the banner list " + list->url() + " names no app");
    co_return;
  }
  const size_t second = body.find('=', first + 1);
  // For "id=com.app=1", first is 2 and second is 10, so seven characters from index 3 give
  // "com.app". Without a second "=", npos as the length takes the rest of the body.
  appToOpen = body.substr(first + 1, second == std::string::npos ? second : second - first - 1);
  linkToOpen = storeDetailsLink(appToOpen);

  for (int i = 1; i <= 3; ++i) startRoutine(downloadPicture(i));
  co_await until([] { return didFinishDownload; });
  // The flag only says that all three attempts ended. With no picture, rotate must not start,
  // since it indexes bannerSprites.
  if (!bannerSprites.empty()) startRoutine(rotate());
}

// One picture; whether it arrives or not, it counts as finished.
Routine BannerDownloader::downloadPicture(int i) {
  auto download = world().downloads().fetchImage(filesAddress() + "_" + std::to_string(i) +
                                                 ".png?q=" + randomQuery());
  co_await pending(download);
  if (const std::string problem = pictureProblem(world(), *download); problem.empty()) {
    // Appended on arrival, so picture 3 comes first if it loads fastest.
    bannerSprites.push_back(Sprite::of(download->texture(), 100, {0.5f, 0.5f}));
  } else {
    Log::warning("BannerDownloader: no banner picture from " + download->url() + ": " + problem);
  }
  // Counted on failure too, or downloadList would wait forever. The 3 below must match the number
  // of pictures downloadList starts.
  downloadCounter += 1;
  if (downloadCounter == 3) didFinishDownload = true;
}

// Every banner shows the same picture, then all hide and the next one comes up.
Routine BannerDownloader::rotate() {
  for (;;) {
    // The index is class-wide: a new instance may have fewer pictures than the last one left.
    if (bannerIndex < 0 || bannerIndex >= static_cast<int>(bannerSprites.size())) bannerIndex = 0;
    for (Ref<Object>& banner : banners) {
      Image& image = banner->require<Image>("an Image on a banner");
      image.sprite = bannerSprites[bannerIndex];
      image.preserveAspect = true;
      banner->setActive(true);
    }
    // Advanced before the pause, so an instance created meanwhile goes on with the next picture.
    // Three pictures give 0, 1, 2, 0.
    bannerIndex += 1;
    if (bannerIndex >= static_cast<int>(bannerSprites.size())) bannerIndex = 0;
    co_await waitTime;
    // The loop shows the next picture without waiting in between, so the banners are not left
    // hidden for a pause.
    hideBanners();
  }
}

// The strings are the names by which members are reached from outside the class, so they must stay
// in step with the scene data. bannerSprites is not registered.
GUNSIM_REGISTER(BannerDownloader) {
  c.field("URL_LOCATIONS", &BannerDownloader::URL_LOCATIONS)
      .field("URL_LOCATION", &BannerDownloader::URL_LOCATION)
      .field("PACKAGE_NAME", &BannerDownloader::PACKAGE_NAME)
      .field("SIZE", &BannerDownloader::SIZE)
      .field("MARKET_NAME", &BannerDownloader::MARKET_NAME)
      .field("banners", &BannerDownloader::banners)
      .field("intervalTime", &BannerDownloader::intervalTime);
  c.statik("linkToOpen", &BannerDownloader::linkToOpen)
      .statik("appToOpen", &BannerDownloader::appToOpen)
      .statik("waitTime", &BannerDownloader::waitTime)
      .statik("downloadCounter", &BannerDownloader::downloadCounter)
      .statik("didFinishDownload", &BannerDownloader::didFinishDownload)
      .statik("bannerIndex", &BannerDownloader::bannerIndex);
}

}  // namespace gunsim
