/*
 * Builds the addresses the banner code requests and screens what comes back, keeping no state
 * between calls. A caller takes the common start of its addresses from bannerFiles, adds its own
 * ending such as ".txt" or "_1.png", waits for the download and hands it to bannerList or
 * pictureProblem. Only pictureProblem looks at the download's error; a caller of bannerList has to
 * check it separately.
 */
#include "banners/BannerServer.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Downloads.h"
#include "engine/render/Renderer.h"

#ifndef GUNSIM_STORE_HOST
#error "GUNSIM_STORE_HOST is set by banners/CMakeLists.txt"
#endif

namespace gunsim {

namespace {

// Everything but the unreserved characters of an address is written as %XX, so any id, line
// breaks and spaces included, makes a valid query.
std::string percentEncoded(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read unsigned: as a negative char, a byte above 127 would make c >> 4 index kHex
  // below its start.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first: a space, 0x20, becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string bannerFiles(const std::string& location, const std::string& packageName,
                        const std::string& size, const std::string& marketName) {
  return location + "/" + packageName + "." + size + "." + marketName;
}

std::string bannerList(const Download& download) {
  const std::string& body = download.text();
  if (body.size() <= kMaxBannerListBytes) return body;
  Log::warning("banner list " + download.url() + " is cut to its first " +
               std::to_string(kMaxBannerListBytes) + " bytes");
  // The cut counts bytes, so it can fall inside a line or a multi-byte character.
  return body.substr(0, kMaxBannerListBytes);
}

std::string storeDetailsLink(const std::string& appId) {
  return std::string(GUNSIM_STORE_HOST) + "/store/apps/details?id=" + percentEncoded(appId);
}

std::string pictureProblem(World& world, const Download& download) {
  if (!download.error().empty()) return download.error();
  const auto& picture = download.texture();
  if (!picture) return "not a picture";
  if (picture->width <= 0 || picture->height <= 0) return "an empty picture";
  const int limit = world.renderer().maxTextureSide();
  // A limit of zero or less turns this check off. With a limit of 4096, 4096x4096 passes and
  // 5000x100 does not, since either side alone is enough to refuse.
  if (limit > 0 && (picture->width > limit || picture->height > limit)) {
    return "picture too large to draw: " + std::to_string(picture->width) + "x" +
           std::to_string(picture->height) + " (at most " + std::to_string(limit) + ")";
  }
  return {};
}

}  // namespace gunsim
