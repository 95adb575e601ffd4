// _banner: the cross-promotion carousel with a disk cache. At most once a day it clears the
// cache, fetches the list from the banner server, downloads up to three pictures and saves them
// as "Com1.png" to "Com3.png" in the data folder; on the other starts of that day it only shows
// the cached pictures, one after the other through UrlMat, each for SlideShowPause seconds. A
// list that says "DELETE" clears the cache.
//
// Fields: URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME, banners, UrlMat, textureTransp,
// SlideShowPause, DebugOn. Routines: "getTxt", "DownloadImg", "carousel", "DELETEALL".
// Store: "Last" (day of the month of the last refresh), "maxNu" (pictures cached), "Links" (the
// list as last fetched), "LastDate" (the full date of the last refresh).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Texture.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"

namespace gunsim {

class Download;

class _banner : public Behaviour {
 public:
  // ---- Set in the scene ----
  std::string URL_LOCATION;
  std::string PACKAGE_NAME;
  std::string SIZE;
  std::string MARKET_NAME;
  std::vector<Ref<Object>> banners;  // shown while a picture is up
  Ref<Material> UrlMat;              // shows the picture
  std::shared_ptr<Texture> textureTransp;
  float SlideShowPause = 3;  // seconds of game time each picture stays up
  bool DebugOn = false;      // every start clears the cache and shows nothing

  // The list as last fetched or stored.
  static inline std::string currentUrl;

  void onCreate() override;

  Routine getTxt();
  Routine DownloadImg();
  Routine save(std::shared_ptr<Download> picture);
  Routine carousel();
  Routine DELETEALL();

 private:
  std::string filesAddress() const;
  bool cacheIsCurrent() const;
  void markRefreshDone();
  // After the refresh stops short: the pictures saved so far are shown, if any.
  void showWhatIsCached();
  void showBanners(bool shown);

  int curUpdate = 0;
  int LastUpdate = 0;
  int maxNum = 0;
  int Num = 1;
  int currentNum = 1;
  int num = 0;
  bool finished = false;
};

}  // namespace gunsim
