#include "banners/_banner.h"

#include <algorithm>

#include "banners/BannerServer.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Downloads.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "game/_gameControl.h"

namespace gunsim {

namespace {

constexpr int kCacheFiles = 3;
// A saved picture must stay readable through a download, whose limit this is by default.
constexpr size_t kMaxCacheFileBytes = DownloadLimits{}.maxBytes;

// The day of the month alone repeats every month, so the full date is kept beside it.
constexpr const char* kLastDate = "LastDate";

std::string cacheFile(int n) {
  return "Com" + std::to_string(n) + ".png";
}

std::string cacheAddress(World& world, int n) {
  return "file:" + world.files().folder() + "/" + cacheFile(n);
}

int dateNumber(CalendarDate d) {
  return d.year * 10000 + d.month * 100 + d.day;
}

// Writes cache file n; empty on success, otherwise why it is not written.
std::string writeCacheFile(World& world, int n, const std::string& png) {
  if (n < 1 || n > kCacheFiles) return "not a cache file";
  if (png.size() > kMaxCacheFileBytes) {
    return "its PNG takes " + std::to_string(png.size()) + " bytes, more than " +
           std::to_string(kMaxCacheFileBytes);
  }
  if (!world.files().write(cacheFile(n), std::vector<uint8_t>(png.begin(), png.end())))
    return "the data folder refused it";
  return {};
}

}  // namespace

void _banner::onCreate() {
  UrlMat->mainTexture = textureTransp;
  showBanners(false);
  if (_gameControl::PROversion) {
    object().setActive(false);
    return;
  }
  if (world().files().folder().empty()) {
    Log::warning("_banner: no data folder for the banner cache; the carousel stays hidden");
    return;
  }
  SettingsStore& store = world().settings();
  curUpdate = world().app().today().day;
  LastUpdate = store.getInt("Last", 0);
  currentUrl = store.getString("Links", "");
  Log::warning(std::to_string(curUpdate) + " || " + std::to_string(LastUpdate) + "||" + currentUrl);
  if (DebugOn) {
    startRoutine(&_banner::DELETEALL);
    maxNum = 0;
  } else if (cacheIsCurrent()) {
    Log::warning("IS UPDATED");
    // The store is outside input: a count beyond the cache's files would name files not ours.
    maxNum = std::clamp(store.getInt("maxNu", 0), 0, kCacheFiles);
    startRoutine(&_banner::carousel);
  } else {
    maxNum = 0;
    startRoutine(&_banner::getTxt);
  }
}

std::string _banner::filesAddress() const {
  return bannerFiles(URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME);
}

bool _banner::cacheIsCurrent() const {
  return LastUpdate == curUpdate &&
         world().settings().getInt(kLastDate, 0) == dateNumber(world().app().today());
}

void _banner::showBanners(bool shown) {
  for (Ref<Object>& banner : banners) banner->setActive(shown);
}

// The refresh: clear the cache, fetch the list, then the pictures one by one.
Routine _banner::getTxt() {
  const RoutineId clear = startRoutine(&_banner::DELETEALL);
  co_await until([this, clear] { return !isRunning(clear); });
  const std::string address = filesAddress() + ".txt";
  Log::warning(address);
  auto list = world().downloads().fetchText(address);
  co_await pending(list);
  currentUrl = bannerList(*list);
  world().settings().setString("Links", currentUrl);
  Log::warning(currentUrl);
  if (!list->error().empty()) {
    // "Last" is left as it is, so the next start tries again.
    Log::warning("NO TXT FILE FOUND :" + address);
    maxNum = 0;
    showBanners(false);
    co_return;
  }
  startRoutine(currentUrl == "DELETE" ? &_banner::DELETEALL : &_banner::DownloadImg);
}

// One picture per run; the save routine starts the next.
Routine _banner::DownloadImg() {
  if (maxNum >= kCacheFiles) {
    markRefreshDone();
    startRoutine(&_banner::carousel);
    co_return;
  }
  const std::string address = filesAddress() + "_" + std::to_string(Num) + ".png";
  auto picture = world().downloads().fetchImage(address);
  co_await pending(picture);
  if (const std::string problem = pictureProblem(world(), *picture); !problem.empty()) {
    markRefreshDone();
    Log::info("WWW Error: " + problem);
    showWhatIsCached();
    co_return;
  }
  Log::warning(address);
  startRoutine(save(picture));
}

void _banner::markRefreshDone() {
  SettingsStore& store = world().settings();
  const CalendarDate today = world().app().today();
  LastUpdate = today.day;
  store.setInt("Last", LastUpdate);
  store.setInt(kLastDate, dateNumber(today));
  Log::warning(std::to_string(store.getInt("Last", 0)) + " ||" + std::to_string(LastUpdate) + "||" +
               std::to_string(maxNum));
}

void _banner::showWhatIsCached() {
  if (maxNum > 0)
    startRoutine(&_banner::carousel);
  else
    showBanners(false);
}

// The picture is kept as the PNG it came as: it has been decoded and checked already, and
// encoding it again would take the frame loop far longer than the write (most of a second for a
// large picture that downloads small). A save that fails ends the refresh like a picture that
// cannot be fetched; "maxNu" stays as it was.
Routine _banner::save(std::shared_ptr<Download> picture) {
  co_await endOfFrame();
  const std::string path = world().files().folder() + "/" + cacheFile(Num);
  if (const std::string failure = writeCacheFile(world(), Num, picture->text()); !failure.empty()) {
    Log::error("_banner: cannot save " + path + ": " + failure);
    markRefreshDone();
    showWhatIsCached();
    co_return;
  }
  Log::warning("SAVE" + path);
  Num += 1;
  maxNum += 1;
  SettingsStore& store = world().settings();
  store.setInt("maxNu", maxNum);
  store.save();
  startRoutine(&_banner::DownloadImg);
}

// Each turn shows one cached picture for a pause; a file that cannot be read starts it over at
// the first.
Routine _banner::carousel() {
  for (;;) {
    if (currentNum > maxNum) currentNum = 1;
    auto picture = world().downloads().fetchImage(cacheAddress(world(), currentNum));
    co_await pending(picture);
    if (const std::string problem = pictureProblem(world(), *picture); !problem.empty()) {
      Log::warning("WWW Error: " + problem);
      currentNum = 1;
    } else {
      UrlMat->mainTexture = textureTransp;
      showBanners(true);
      UrlMat->mainTexture = picture->texture();
      currentNum += 1;
    }
    co_await seconds(SlideShowPause);
    showBanners(false);
    Log::warning("Next ");
  }
}

// Deletes the cache files from the first up to the first that cannot be read, and resets the
// keys. Only the cache's own names are ever deleted.
Routine _banner::DELETEALL() {
  showBanners(false);
  num = 1;
  finished = false;
  while (!finished) {
    auto file = world().downloads().fetchText(cacheAddress(world(), num));
    co_await pending(file);
    if (!file->error().empty()) {
      finished = true;
      Log::warning("DELLETED ALL " + file->error());
    } else if (num > kCacheFiles) {
      finished = true;
      Log::warning("DELLETED ALL " + cacheFile(num) + " is not a cache file; it stays");
    } else {
      if (!world().files().remove(cacheFile(num)))
        Log::warning("_banner: cannot delete " + cacheFile(num));
      num += 1;
    }
  }
  SettingsStore& store = world().settings();
  currentUrl = " ";
  store.setString("Links", currentUrl);
  LastUpdate = 0;
  store.setInt("Last", 0);
  store.setInt(kLastDate, 0);
  maxNum = 0;
  store.setInt("maxNu", 0);
  store.save();
  Log::warning("DELLETEDALL");
}

GUNSIM_REGISTER(_banner) {
  c.field("URL_LOCATION", &_banner::URL_LOCATION)
      .field("PACKAGE_NAME", &_banner::PACKAGE_NAME)
      .field("SIZE", &_banner::SIZE)
      .field("MARKET_NAME", &_banner::MARKET_NAME)
      .field("banners", &_banner::banners)
      .field("UrlMat", &_banner::UrlMat)
      .custom("textureTransp", "texture (a picture file)",
              [](_banner& b, const Value& v, FieldContext& ctx) {
                auto sprite = ctx.sprite(v);
                b.textureTransp = sprite ? sprite->texture : nullptr;
              })
      .field("SlideShowPause", &_banner::SlideShowPause)
      .field("DebugOn", &_banner::DebugOn);
  c.routine("getTxt", &_banner::getTxt)
      .routine("DownloadImg", &_banner::DownloadImg)
      .routine("carousel", &_banner::carousel)
      .routine("DELETEALL", &_banner::DELETEALL);
  c.statik("currentUrl", &_banner::currentUrl);
}

}  // namespace gunsim
