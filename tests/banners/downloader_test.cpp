// [banners] The rotating banners against a real HTTP server on 127.0.0.1: the list and its app
// id, the pictures that arrive and those that do not, the rotation, the touch that opens the
// store, and a server that never answers.
#include <gtest/gtest.h>

#include "banners/BannerDownloader.h"
#include "banners/_bannerURL.h"
#include "engine/components/Button.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Collider.h"
#include "engine/render/Renderer.h"
#include "tests/banners/BannerTestSupport.h"

namespace gunsim {
namespace {

using test::LocalHttpServer;
using test::RealPlatform;

constexpr const char* kDetails = "https://play.google.com/store/apps/details?id=";

class Banners : public ::testing::Test {
 protected:
  Banners() { test::addCamera(sim); }

  // A downloader for the server, made active so that it starts. Its two banners are as the
  // menus have them: a picture, a collider and the touch handler.
  BannerDownloader& start(const LocalHttpServer& server, int interval = 2) {
    Object& root = sim.world().createObject("Promo");
    root.setActive(false);
    auto& d = root.add<BannerDownloader>();
    d.URL_LOCATIONS = {server.url("")};
    d.PACKAGE_NAME = "com.test.app";
    d.SIZE = "wide";
    d.MARKET_NAME = "google";
    d.intervalTime = interval;
    for (auto [name, y] : {std::pair{"top", 2.0f}, {"bottom", -2.0f}}) {
      Object& banner = sim.world().createObject(name, &root);
      banner.transform().setLocalPosition({0, y, 0});
      banner.add<Image>().size = {6.4f, 1};
      banner.add<BoxCollider>().size = {6.4f, 1, 0.2f};
      banner.add<_bannerURL>();
      banner.add<Button>().click = "openHere";
      d.banners.push_back(&banner);
    }
    root.setActive(true);
    return d;
  }

  // The number of the picture both banners show; 0 when hidden. Fails when they differ.
  int shown(BannerDownloader& d) {
    std::vector<int> seen;
    for (Ref<Object>& b : d.banners)
      seen.push_back(b->activeSelf() ? test::pictureNumber(b->get<Image>()->sprite->texture) : 0);
    EXPECT_EQ(seen.front(), seen.back()) << "every banner shows the same picture";
    return seen.front();
  }

  // Picture requests the server saw (the list's are left out).
  std::vector<std::string> pictureRequests(const LocalHttpServer& server) {
    std::vector<std::string> out;
    for (const std::string& r : server.requests())
      if (r.find(".png") != std::string::npos) out.push_back(r.substr(0, r.find('?')));
    return out;
  }

  Sim sim;
  RealPlatform platform{sim};
};

struct ListCase {
  const char* name;
  std::string body;
  int status;
  std::string app;   // appToOpen; unset when no app is named
  std::string link;  // the end of linkToOpen after the store's address
  bool fetchesPictures;
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class BannerLists : public Banners, public ::testing::WithParamInterface<ListCase> {};

TEST_P(BannerLists, TheListNamesTheAppOrLeavesTheBannersHidden) {
  const ListCase& c = GetParam();
  auto routes = test::bannerRoutes(c.body, test::threePictures());
  routes[std::string(test::kBannerFiles) + ".txt"].status = c.status;
  LocalHttpServer server(routes);
  ASSERT_GT(server.port(), 0);
  BannerDownloader::appToOpen = "unset";
  BannerDownloader::linkToOpen = "unset";
  BannerDownloader& d = start(server);
  ASSERT_TRUE(test::settle(sim));
  sim.frame();

  EXPECT_EQ(BannerDownloader::appToOpen, c.app);
  EXPECT_EQ(BannerDownloader::linkToOpen, c.fetchesPictures ? kDetails + c.link : "unset");
  EXPECT_EQ(pictureRequests(server).size(), c.fetchesPictures ? 3u : 0u);
  EXPECT_EQ(shown(d), c.fetchesPictures ? 1 : 0);
  ASSERT_EQ(server.requests().size(), c.fetchesPictures ? 4u : 1u);
  EXPECT_EQ(server.requests()[0].rfind(std::string(test::kBannerFiles) + ".txt?q=", 0), 0u)
      << server.requests()[0];
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BannerLists,
    ::testing::Values(
        ListCase{"plain", "id=com.studio.game", 200, "com.studio.game", "com.studio.game", true},
        ListCase{"final line break", "id=com.studio.game\n", 200, "com.studio.game\n",
                 "com.studio.game%0A", true},
        ListCase{"two equals signs", "id=com.first=com.second", 200, "com.first", "com.first",
                 true},
        ListCase{"odd characters", "id=a b&c/d", 200, "a b&c/d", "a%20b%26c%2Fd", true},
        ListCase{"empty id", "id=", 200, "", "", true},
        ListCase{"no equals sign", "com.studio.game", 200, "unset", "", false},
        ListCase{"empty body", "", 200, "unset", "", false},
        ListCase{"missing", "id=com.studio.game", 404, "unset", "", false},
        ListCase{"longer than the cap", "id=" + std::string(70000, 'a'), 200,
                 std::string(64 * 1024 - 3, 'a'), std::string(64 * 1024 - 3, 'a'), true}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Banners, AMissingListIsOneWarningAndNoPictureIsAskedFor) {
  LocalHttpServer server({});
  BannerDownloader& d = start(server);
  ASSERT_TRUE(test::settle(sim));
  sim.advance(5);
  EXPECT_EQ(shown(d), 0);
  int warnings = 0;
  for (const LogLine& l : sim.log()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(pictureRequests(server).empty());
}

// Picture 2 missing: 1 and 3 take turns, both banners alike, and the turns keep the interval.
TEST_F(Banners, TwoOfThreePicturesAlternate) {
  auto pictures = test::threePictures();
  pictures[1].clear();
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", pictures));
  BannerDownloader& d = start(server, 2);
  ASSERT_TRUE(test::framesUntil(sim, [&] { return shown(d) != 0; }));
  EXPECT_EQ(d.bannerSprites.size(), 2u);
  std::vector<int> turns;
  for (int i = 0; i < 5; ++i) {
    turns.push_back(shown(d));
    sim.advance(2);
  }
  EXPECT_EQ(turns, (std::vector<int>{1, 3, 1, 3, 1}));
  EXPECT_EQ(sim.errors(), std::vector<std::string>{});
}

struct PictureCase {
  const char* name;
  std::string body;
  int rendererLimit;  // 0: no limit
  std::string warning;
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

class BadPictures : public Banners, public ::testing::WithParamInterface<PictureCase> {};

// A renderer that only says how large a picture it can draw.
class LimitedRenderer final : public Renderer {
 public:
  explicit LimitedRenderer(int side) : side_(side) {}
  bool wantsFrame() const override { return false; }
  void drawScene(World&) override {}
  void drawOverlay(World&, const Overlay&) override {}
  void present() override {}
  int maxTextureSide() const override { return side_; }

 private:
  int side_;
};

// The first picture is bad in some way: it is left out as if it had not arrived.
TEST_P(BadPictures, AreLeftOutLikeFailedDownloads) {
  const PictureCase& c = GetParam();
  LimitedRenderer renderer(c.rendererLimit);
  Renderer* const before = sim.world().services().renderer;
  sim.world().services().renderer = &renderer;
  auto pictures = test::threePictures();
  pictures[0] = c.body;
  pictures[2].clear();
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", pictures));
  BannerDownloader& d = start(server);
  ASSERT_TRUE(test::settle(sim));
  sim.frame();
  EXPECT_EQ(d.bannerSprites.size(), 1u);
  EXPECT_EQ(shown(d), 2);
  bool warned = false;
  for (const LogLine& l : sim.log())
    warned =
        warned || (l.level == LogLevel::Warning && l.text.find("_1.png") != std::string::npos &&
                   l.text.find(c.warning) != std::string::npos);
  EXPECT_TRUE(warned) << c.warning;
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
  sim.world().services().renderer = before;
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BadPictures,
    ::testing::Values(
        PictureCase{"NotAPng", "GIF89a\x01\x00\x01\x00", 0, "not a PNG"},
        PictureCase{"CutShort", test::pngOf(*test::numberedPicture(1)).substr(0, 40), 0, "PNG"},
        PictureCase{"WiderThanTheRenderer", test::pngOf(*test::numberedPicture(1, 64, 2)), 32,
                    "too large to draw: 64x2"},
        PictureCase{"TallerThanTheRenderer", test::pngOf(*test::numberedPicture(1, 2, 64)), 32,
                    "too large to draw: 2x64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Banners, AServerThatNeverAnswersLeavesTheFramesGoingAndTheBannersHidden) {
  LocalHttpServer::Route silent{.silent = true};
  LocalHttpServer server({{std::string(test::kBannerFiles) + ".txt", silent}});
  BannerDownloader& d = start(server);
  const long before = sim.frameCount();
  sim.frames(30);
  EXPECT_EQ(sim.frameCount(), before + 30);
  EXPECT_EQ(sim.world().downloads().inFlight(), 1u) << "the list is still on its way";
  EXPECT_EQ(shown(d), 0);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(shown(d), 0);
  ASSERT_FALSE(sim.log().empty());
  EXPECT_NE(sim.log().back().text.find("timed out"), std::string::npos) << sim.log().back().text;
}

// bannerIndex is class-wide: the next instance goes on from it, or starts over when it has fewer
// pictures than that.
TEST_F(Banners, TheIndexCarriesOverAndComesBackIntoRange) {
  LocalHttpServer full(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  BannerDownloader& first = start(full);
  ASSERT_TRUE(test::framesUntil(sim, [&] { return shown(first) == 1; }));
  sim.advance(2);
  EXPECT_EQ(shown(first), 2);
  EXPECT_EQ(BannerDownloader::bannerIndex, 2);
  sim.world().destroy(first.object());
  sim.frame();

  BannerDownloader& second = start(full);
  ASSERT_TRUE(test::framesUntil(sim, [&] { return shown(second) != 0; }));
  EXPECT_EQ(shown(second), 3) << "goes on where the last instance stopped";
  sim.world().destroy(second.object());
  sim.frame();
  EXPECT_EQ(BannerDownloader::bannerIndex, 0);
  BannerDownloader::bannerIndex = 2;

  auto one = test::threePictures();
  one[1].clear();
  one[2].clear();
  LocalHttpServer single(test::bannerRoutes("id=com.studio.game", one));
  BannerDownloader& third = start(single);
  ASSERT_TRUE(test::framesUntil(sim, [&] { return shown(third) != 0; }));
  EXPECT_EQ(shown(third), 1);
  sim.advance(2);
  EXPECT_EQ(shown(third), 1) << "one picture shows again and again";
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// The link goes to the opener percent-encoded; the analytics text keeps the id as it came. The
// store opens first, so neither a development run nor a failing host call can stop it.
TEST_F(Banners, ATouchOpensTheStoreLinkAndReportsTheApp) {
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game\n", test::threePictures()));
  BannerDownloader& d = start(server);
  ASSERT_TRUE(test::framesUntil(sim, [&] { return shown(d) != 0; }));
  const std::string link = std::string(kDetails) + "com.studio.game%0A";

  sim.tap("bottom");
  EXPECT_EQ(sim.urls().opened, std::vector<std::string>{link});
  ASSERT_EQ(sim.host().calls().size(), 1u);
  EXPECT_EQ(sim.host().calls()[0].method, "callFlurry_single");
  EXPECT_EQ(sim.host().calls()[0].args, std::vector<std::string>{"[ Baner0: com.studio.game\n ] "});
  ASSERT_EQ(sim.events(EventKind::Url).size(), 1u);
  EXPECT_EQ(sim.events(EventKind::Url)[0].text, link);

  sim.host().fail("callFlurry_single");
  sim.tap("top");
  EXPECT_EQ(sim.urls().opened.size(), 2u);
  EXPECT_EQ(sim.errors(), std::vector<std::string>{"host call callFlurry_single failed"});

  sim.host().clear();
  sim.app().setDevelopmentRun(true);
  sim.tap("top");
  EXPECT_EQ(sim.urls().opened.size(), 3u);
  EXPECT_TRUE(sim.host().calls().empty());
}

}  // namespace
}  // namespace gunsim
