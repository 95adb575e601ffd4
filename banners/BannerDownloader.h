// BannerDownloader: promotes one other app. On creation it picks a banner server, fetches the
// list that names the app, downloads up to three banner pictures side by side, and then shows
// them in turn on its banner objects, every banner the same picture, switching every
// intervalTime seconds. The banners stay hidden until a picture is there.
//
// Fields: URL_LOCATIONS, URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME, banners (objects with an
// Image), intervalTime. Statics: linkToOpen and appToOpen (read by _bannerURL), bannerIndex.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace gunsim {

class BannerDownloader : public Behaviour {
 public:
  // ---- Set in the scene ----
  std::vector<std::string> URL_LOCATIONS;  // interchangeable servers, no trailing "/"
  std::string URL_LOCATION;                // the one in use, picked on creation
  std::string PACKAGE_NAME;
  std::string SIZE;
  std::string MARKET_NAME;
  std::vector<Ref<Object>> banners;
  int intervalTime = 5;  // seconds of game time between pictures

  // The pictures that arrived, in order of arrival.
  std::vector<std::shared_ptr<Sprite>> bannerSprites;

  // ---- Shared by every instance ----
  static inline std::string linkToOpen;
  static inline std::string appToOpen;
  static inline WaitSeconds waitTime{0};
  static inline int downloadCounter = 0;
  static inline bool didFinishDownload = false;
  static inline int bannerIndex = 0;  // next picture to show; kept from the last instance

  void onCreate() override;

  Routine downloadList();
  Routine downloadPicture(int i);
  Routine rotate();

 private:
  std::string filesAddress() const;
  // A random query value makes each request distinct.
  static std::string randomQuery();
  void hideBanners();
};

}  // namespace gunsim
