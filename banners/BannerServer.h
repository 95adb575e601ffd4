// What the banner server sends, and how the banners take it: the file addresses, the list's
// size cap, the store link made from an app id, and the checks a picture passes before it is
// shown or saved. Anything that fails a check is handled like a failed download.
#pragma once

#include <cstddef>
#include <string>

namespace gunsim {

class World;
class Download;

// The longest list the banners read; the rest of a longer body is dropped.
constexpr size_t kMaxBannerListBytes = 64 * 1024;

// URL_LOCATION + "/" + PACKAGE_NAME + "." + SIZE + "." + MARKET_NAME: every banner file's address
// starts so.
std::string bannerFiles(const std::string& location, const std::string& packageName,
                        const std::string& size, const std::string& marketName);

// The body of a list download, cut to kMaxBannerListBytes (with a warning when it is longer).
std::string bannerList(const Download& download);

// The app store's details page of an app, its id percent-encoded in the query.
std::string storeDetailsLink(const std::string& appId);

// Empty when the download holds a picture the renderer can draw; otherwise what is wrong with it.
std::string pictureProblem(World& world, const Download& download);

}  // namespace gunsim
