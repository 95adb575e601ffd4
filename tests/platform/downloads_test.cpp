/*
 * Exercises CurlDownloads against a loopback HTTP server and temporary folders, with PNG bytes
 * made by a real codec. Each test starts downloads, keeps the shared handles and calls poll() as a
 * frame loop would, because a handle is done only after a poll or once the downloader is
 * destroyed. A table of addresses checks bodies and error texts; the other tests check the byte
 * budget, how many decoded pictures are alive, and cancellation. Codec and server are declared
 * before the downloader, so they outlive it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/platform/curl/CurlDownloads.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "tests/platform/LocalHttpServer.h"
#include "tests/platform/PlatformTestSupport.h"

namespace gunsim {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::TempFolder;

// Short limits so that the failure cases end quickly.
DownloadLimits shortLimits() {
  DownloadLimits limits;
  limits.connectSeconds = 2;
  limits.totalSeconds = 1.5f;
  limits.stallSeconds = 1;
  // 65536 bytes, well under the 204800-byte body that the "too large" cases use.
  limits.maxBytes = 64 * 1024;
  return limits;
}

std::shared_ptr<Texture> samplePicture() {
  auto texture = Texture::make(5, 3);
  // Neighbouring bytes differ, so swapped channels or shifted rows would show. The cast wraps at
  // 256: index 36 gives 253 and index 37 gives 4.
  for (size_t i = 0; i < texture->rgba.size(); ++i)
    texture->rgba[i] = static_cast<uint8_t>(i * 7 + 1);
  return texture;
}

// Copies by range, not as a C string, so the zero bytes inside a PNG survive.
std::string asString(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Polls like the frame loop does until every download is done or time runs out.
bool pollUntilDone(Downloads& downloads, const std::vector<std::shared_ptr<Download>>& all,
                   std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Polling has to come before the check, since done() does not change between polls. An empty
    // list therefore returns true after a single poll.
    downloads.poll();
    bool done = true;
    for (const auto& d : all) done = done && d->done();
    if (done) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

TEST(PlatformDownloads, EachAddressEndsWithItsBodyOrItsErrorText) {
  SdlImageCodec codec;
  const std::string png = asString(codec.encodePng(*samplePicture()));
  // The cut-short picture drops the last 20 bytes; a smaller PNG would leave too little to test,
  // or make that subtraction wrap around.
  ASSERT_GT(png.size(), 40u);
  const std::string big(200 * 1024, 'x');

  using Route = LocalHttpServer::Route;
  // The server handles one connection at a time, but a silent route only parks its connection, so
  // the routes after it still get answers. The streamed body carries no Content-Length, so its
  // size shows only as the bytes arrive, while the announced one can be refused from its header.
  LocalHttpServer server({
      {"/banner.txt", Route{.body = "hello banners"}},
      {"/missing.txt", Route{.status = 404, .body = "no such file"}},
      {"/gone.txt", Route{.status = 500, .body = "broken"}},
      {"/silent.txt", Route{.silent = true}},
      {"/big-announced.txt", Route{.body = big}},
      {"/big-streamed.txt", Route{.body = big, .sendLength = false}},
      {"/banner_1.png", Route{.body = png}},
      {"/banner_2.png", Route{.body = png.substr(0, png.size() - 20)}},
      {"/moved.txt", Route{.status = 302, .location = "/banner.txt"}},
      {"/to-disk.txt", Route{.status = 302, .location = "file:///etc/passwd"}},
      {"/loop.txt", Route{.status = 302, .location = "/loop.txt"}},
  });
  // The port stays 0 when the server could not be set up, and each server address below would then
  // be useless.
  ASSERT_GT(server.port(), 0);
  TempFolder folder;
  test::writeFile(folder / "Com1.png", png);
  test::writeFile(folder / "notes.txt", "from the disk");
  test::writeFile(folder / "huge.txt", big);
  // The link's target is itself readable by the game, so the refusal expected below is about the
  // link and not about where it leads.
  ASSERT_EQ(::symlink((folder / "Com1.png").c_str(), (folder / "link.png").c_str()), 0);
  // Files the game may not read: beside its folder, and through a link to a folder.
  TempFolder outside;
  test::writeFile(outside / "secret.txt", "not the game's");
  const std::string game = folder / "game";
  std::filesystem::create_directory(game);
  ASSERT_EQ(::symlink(outside.path().c_str(), (game + "/linked").c_str()), 0);
  test::writeFile(game + "/notes.txt", "from the disk");
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x";

  struct Case {
    const char* name;
    std::string url;
    bool image;
    std::string text;      // expected body on success
    bool picture;          // expects the sample picture
    std::string errorHas;  // expected part of the error text; empty for success
  };
  // Only the error texts tell many of these cases apart, so each failure names the words it must
  // contain. Both redirects to odd places start as valid HTTP answers: the one to a file must be
  // refused by its scheme, and the loop must end by itself.
  const std::vector<Case> cases = {
      {"text", server.url("/banner.txt"), false, "hello banners", false, ""},
      {"not found", server.url("/missing.txt"), false, "", false, "HTTP 404"},
      {"server error", server.url("/gone.txt"), false, "", false, "HTTP 500"},
      {"no answer", server.url("/silent.txt"), false, "", false, "timed out"},
      {"announced too large", server.url("/big-announced.txt"), false, "", false, "too large"},
      {"streamed too large", server.url("/big-streamed.txt"), false, "", false, "too large"},
      {"picture", server.url("/banner_1.png"), true, png, true, ""},
      {"picture cut short", server.url("/banner_2.png"), true, "", false, "PNG"},
      {"text as a picture", server.url("/banner.txt"), true, "", false, "not a PNG"},
      {"redirect", server.url("/moved.txt"), false, "hello banners", false, ""},
      {"redirect to a file", server.url("/to-disk.txt"), false, "", false, "unsupported"},
      {"redirect loop", server.url("/loop.txt"), false, "", false, "download failed"},
      {"nobody listening", closed, false, "", false, "unreachable"},
      {"file text", "file:" + game + "/notes.txt", false, "from the disk", false, ""},
      {"file outside the folders", "file:" + outside / "secret.txt", false, "", false,
       "outside the game's folders"},
      {"file climbing out", "file:" + game + "/../../" + outside.path().substr(1) + "/secret.txt",
       false, "", false, "\"..\" is not followed"},
      {"file through a linked folder", "file:" + game + "/linked/secret.txt", false, "", false,
       "a symbolic link, not followed"},
      {"file by a relative path", "file:notes.txt", false, "", false, "not an absolute path"},
      {"file picture", "file:" + folder / "Com1.png", true, png, true, ""},
      {"file missing", "file:" + folder / "Com2.png", true, "", false, "No such file"},
      {"file link", "file:" + folder / "link.png", true, "", false,
       "a symbolic link, not followed"},
      {"file too large", "file:" + folder / "huge.txt", false, "", false, "too large"},
      {"other scheme", "ftp://127.0.0.1/x", false, "", false, "unsupported address"},
  };

  // The folders that file: addresses may read from. One is given with a trailing slash and one
  // without, and both forms have to work.
  CurlDownloads downloads(codec, shortLimits(), {folder.path(), game + "/"});
  std::vector<std::shared_ptr<Download>> started;
  // Handles are stored in table order, so started[i] belongs to cases[i] in the loops below.
  for (const auto& c : cases) {
    started.push_back(c.image ? downloads.fetchImage(c.url) : downloads.fetchText(c.url));
  }
  // Results only reach the game in poll(), however fast they were.
  std::this_thread::sleep_for(300ms);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(started[i]->done()) << cases[i].name;

  // Stops the test on a timeout, as the checks below would otherwise look at unfinished downloads.
  ASSERT_TRUE(pollUntilDone(downloads, started));
  const auto expected = samplePicture();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Download& d = *started[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.url(), c.url);
    if (c.errorHas.empty()) {
      EXPECT_EQ(d.error(), "");
      // For a picture this compares the PNG file's bytes too: text() keeps the body as received,
      // beside the decoded texture.
      EXPECT_EQ(d.text(), c.text);
      if (c.picture) {
        // Ends the test here on null, because the next lines dereference the texture.
        ASSERT_NE(d.texture(), nullptr);
        EXPECT_EQ(d.texture()->width, expected->width);
        EXPECT_EQ(d.texture()->height, expected->height);
        EXPECT_EQ(d.texture()->rgba, expected->rgba);
      } else {
        EXPECT_EQ(d.texture(), nullptr);
      }
    } else {
      EXPECT_NE(d.error().find(c.errorHas), std::string::npos) << d.error();
      EXPECT_EQ(d.texture(), nullptr);
    }
  }
}

// Transfers beyond the byte budget wait their turn: with room for two, two reach the server and
// the others start only as those end.
TEST(PlatformDownloads, TransfersBeyondTheBudgetWaitTheirTurn) {
  using Route = LocalHttpServer::Route;
  std::map<std::string, Route> routes;
  for (int i = 0; i < 5; ++i) routes["/s" + std::to_string(i)] = Route{.silent = true};
  LocalHttpServer server(routes);
  SdlImageCodec codec;
  DownloadLimits limits = shortLimits();
  limits.totalSeconds = 1;
  // Room for two transfers at their full allowance: 2 * 65536 = 131072 bytes. The silent routes
  // send no body, so what counts against the budget is what a transfer may grow to, not what has
  // arrived.
  limits.maxBytesInFlight = 2 * limits.maxBytes;
  CurlDownloads downloads(codec, limits);
  std::vector<std::shared_ptr<Download>> started;
  for (int i = 0; i < 5; ++i)
    started.push_back(downloads.fetchText(server.url("/s" + std::to_string(i))));
  // Long enough for the first transfers to reach the server, yet short of the 1 second limit, so
  // none has ended and freed its share. The poll that follows must not let a third one through.
  std::this_thread::sleep_for(600ms);
  downloads.poll();
  EXPECT_EQ(server.requests().size(), 2u);
  // Five transfers, two at a time, need three rounds of about a second each, well inside the 10
  // second default.
  ASSERT_TRUE(pollUntilDone(downloads, started));
  EXPECT_EQ(server.requests().size(), 5u);
  for (const auto& d : started)
    EXPECT_NE(d->error().find("timed out"), std::string::npos) << d->error();
}

// Decodes with the real codec and counts the pictures alive at once.
class CountingCodec final : public ImageCodec {
 public:
  std::vector<uint8_t> encodePng(const Texture& t) override { return codec_.encodePng(t); }
  std::shared_ptr<Texture> decodePng(const std::vector<uint8_t>& bytes,
                                     std::string& error) override {
    std::shared_ptr<Texture> made = codec_.decodePng(bytes, error);
    // A failed decode passes through uncounted, with the codec's error text left in place.
    if (!made) return made;
    mostAlive = std::max(mostAlive.load(), ++alive);
    // Wraps the picture in a second shared pointer whose deleter only counts down. The captured
    // copy of made owns the pixels and keeps them valid meanwhile. The deleter also uses this
    // codec, so the codec must outlive each picture it hands out.
    return {made.get(), [this, made](Texture*) { --alive; }};
  }
  // Atomic because a picture may be decoded on one thread and dropped on another.
  std::atomic<int> alive{0}, mostAlive{0};

 private:
  SdlImageCodec codec_;
};

// The highest resident memory of the whole process so far, so earlier tests in the same run count
// too. Linux reports the VmHWM line in kB: 1572864 becomes 1536. Gives 0 where the line cannot be
// found.
double peakResidentMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
  return 0;
}

// Thirty pictures of 4096x4096 asked for at once, each dropped by the game once it has it: they
// are decoded as the frame loop takes them, never all at once (that would be 2 GB).
TEST(PlatformDownloads, PicturesAreDecodedOnlyAsTheFrameLoopTakesThem) {
  CountingCodec codec;
  TempFolder folder;
  auto big = Texture::make(4096, 4096);
  test::writeFile(folder / "big.png", asString(codec.encodePng(*big)));
  // Frees the source picture, about 64 MB at four bytes a pixel, before the downloads start.
  big.reset();
  CurlDownloads downloads(codec, {}, {folder.path()});
  std::vector<std::shared_ptr<Download>> started;
  for (int i = 0; i < 30; ++i)
    started.push_back(downloads.fetchImage("file:" + folder / "big.png"));
  // A frame loop busy elsewhere for a while: nothing may pile up decoded meanwhile.
  std::this_thread::sleep_for(3s);
  int pictures = 0;
  auto end = std::chrono::steady_clock::now() + 60s;
  while (pictures < 30 && std::chrono::steady_clock::now() < end) {
    downloads.poll();
    for (auto& d : started)
      if (d && d->done()) {
        // Adds 1 for a picture of the right width and 0 for a failed download. Either way the
        // handle is dropped next, so no download is counted twice and its pixels can be freed.
        pictures += d->texture() && d->texture()->width == 4096;
        d.reset();
      }
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(pictures, 30);
  // Two pictures are about 128 MB, against 1920 MB for all thirty. The 3 second pause above would
  // expose a downloader that decodes ahead of the polls.
  EXPECT_LE(codec.mostAlive.load(), 2);
  // Thirty decoded at once would be 2 GB; the bound leaves room for a sanitizer's shadow memory.
  EXPECT_LT(peakResidentMb(), 1536);
}

TEST(PlatformDownloads, DestroyingStopsTransfersUnderWayAndCancelsTheirDownloads) {
  LocalHttpServer server({{"/silent.txt", LocalHttpServer::Route{.silent = true}}});
  SdlImageCodec codec;
  DownloadLimits slow;  // long enough that only cancelling can end the transfer
  slow.connectSeconds = 60;
  slow.totalSeconds = 60;
  slow.stallSeconds = 60;
  // Declared outside the inner block, so the handle outlives the downloader and can be checked
  // after it is gone.
  std::shared_ptr<Download> download;
  auto before = std::chrono::steady_clock::now();
  {
    CurlDownloads downloads(codec, slow);
    download = downloads.fetchText(server.url("/silent.txt"));
    // Gives the request time to get under way, so that the destructor meets a running transfer and
    // not just a queued one.
    std::this_thread::sleep_for(200ms);
    downloads.poll();
    EXPECT_FALSE(download->done());
  }
  // A generous bound: far below the limits, which are what a hang would wait for.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
  // No poll() can follow the destruction, so the destructor itself has to finish the handle;
  // otherwise a holder would wait on it forever.
  EXPECT_TRUE(download->done());
  EXPECT_EQ(download->error(), "cancelled");
}

}  // namespace
}  // namespace gunsim
