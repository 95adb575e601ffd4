// What the banner tests share: a Sim on the real platform pieces (libcurl downloads, files in the
// test's data folder, the PNG codec), small pictures the server can send, the server's routes for
// a banner set, and frames run until something happens on the network.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/platform/curl/CurlDownloads.h"
#include "engine/platform/files/DiskFiles.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "tests/platform/LocalHttpServer.h"
#include "tests/support/Sim.h"

namespace gunsim::test {

// The file names every banner fixture uses on the server.
constexpr const char* kBannerFiles = "/com.test.app.wide.google";

// The platform pieces the program uses, pointed at the Sim's data folder; declare it after the
// Sim so that it goes first.
struct RealPlatform {
  explicit RealPlatform(Sim& sim, DownloadLimits limits = quickLimits())
      : files((sim.dataDir() / "files").string()),
        downloads(codec, limits, {std::filesystem::absolute(sim.dataDir()).string()}) {
    Services& s = sim.world().services();
    s.images = &codec;
    s.files = &files;
    s.downloads = &downloads;
  }
  // Short enough that a server that never answers is given up on within the test.
  static DownloadLimits quickLimits() {
    DownloadLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 1.5f;
    limits.stallSeconds = 1;
    return limits;
  }
  std::filesystem::path folder() const { return files.folder(); }

  SdlImageCodec codec;
  DiskFiles files;
  CurlDownloads downloads;
};

// A small picture of one colour; n tells the pictures apart by their red channel.
inline std::shared_ptr<Texture> numberedPicture(int n, int width = 8, int height = 2) {
  auto t = Texture::make(width, height);
  for (size_t i = 0; i < t->rgba.size(); i += 4) {
    t->rgba[i] = static_cast<uint8_t>(40 * n);
    t->rgba[i + 1] = 90;
    t->rgba[i + 2] = 200;
    t->rgba[i + 3] = 255;
  }
  return t;
}

// Which numbered picture a texture shows; 0 for none.
inline int pictureNumber(const std::shared_ptr<Texture>& t) {
  if (!t || t->rgba.size() < 4 || t->rgba[1] != 90) return 0;
  return t->rgba[0] / 40;
}

inline std::string pngOf(const Texture& t) {
  SdlImageCodec codec;
  std::vector<uint8_t> bytes = codec.encodePng(t);
  return {bytes.begin(), bytes.end()};
}

// Routes for a banner set: the list, then picture 1, 2, 3 for every body given (an empty body
// leaves that picture off the server).
inline std::map<std::string, LocalHttpServer::Route> bannerRoutes(
    const std::string& list, const std::vector<std::string>& pictures) {
  std::map<std::string, LocalHttpServer::Route> routes;
  routes[std::string(kBannerFiles) + ".txt"] = LocalHttpServer::Route{.body = list};
  for (size_t i = 0; i < pictures.size(); ++i)
    if (!pictures[i].empty())
      routes[std::string(kBannerFiles) + "_" + std::to_string(i + 1) + ".png"] =
          LocalHttpServer::Route{.body = pictures[i]};
  return routes;
}

inline std::vector<std::string> threePictures() {
  return {pngOf(*numberedPicture(1)), pngOf(*numberedPicture(2)), pngOf(*numberedPicture(3))};
}

// Runs frames, each a little apart in real time, until done() holds or limit seconds of real
// time have passed; false then.
inline bool framesUntil(Sim& sim, const std::function<bool()>& done, float limit = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    sim.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Frames until no download is in flight.
inline bool settle(Sim& sim, float limit = 10) {
  return framesUntil(
      sim, [&] { return sim.world().downloads().inFlight() == 0; }, limit);
}

inline void addCamera(Sim& sim) {
  Object& cam = sim.world().createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.add<Camera>();
}

}  // namespace gunsim::test
