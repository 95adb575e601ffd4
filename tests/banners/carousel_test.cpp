// [banners] The cached carousel against a real HTTP server on 127.0.0.1 and files on disk: a
// refresh once a day, the cache shown on the other starts, the "DELETE" order, the debug clear,
// and the cache files kept to their own names whatever the server or the store says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "banners/_banner.h"
#include "game/_gameControl.h"
#include "tests/banners/BannerTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;
using test::LocalHttpServer;
using test::RealPlatform;

// The day the tests begin on. The cache keeps it in two forms: "Last" holds only the day of the
// month, 14, and "LastDate" holds the whole date as 20250314.
constexpr CalendarDate kToday{2025, 3, 14};

class Carousel : public ::testing::Test {
 protected:
  Carousel() { sim.app().setToday(kToday); }

  // One start of the carousel: a new _banner on the server, with one banner showing UrlMat.
  _banner& start(const LocalHttpServer& server, bool debug = false) {
    // Only the carousel is replaced. The Sim's store, log and data folder live on, which is what
    // makes a second call the "next start" of the same installation. Without the destroy, two
    // carousels would add "Next " lines to the same log and turns() would miscount.
    if (current_) sim.world().destroy(current_->object());
    Object& root = sim.world().createObject("Carousel");
    // The root stays inactive until the fields are filled, so the component cannot start with an
    // empty address or no banners.
    root.setActive(false);
    Object& display = sim.world().createObject("display", &root);
    auto& b = root.add<_banner>();
    b.URL_LOCATION = server.url("");
    b.PACKAGE_NAME = "com.test.app";
    b.SIZE = "wide";
    b.MARKET_NAME = "google";
    b.banners = {&display};
    b.UrlMat = &display.add<Material>();
    // The fixture keeps the same shared texture, and shown() recognises it by pointer, not by its
    // pixels.
    b.textureTransp = transparent_;
    b.SlideShowPause = 1;
    b.DebugOn = debug;
    root.setActive(true);
    current_ = &b;
    return b;
  }

  // The picture up now; 0 when the banner is hidden.
  int shown() {
    Object& display = *current_->banners[0];
    if (!display.activeSelf()) return 0;
    const auto& t = display.get<Material>()->mainTexture;
    // Hidden has two forms: the display object is inactive, or it is active but carries the
    // transparent texture.
    return t == transparent_ ? 0 : test::pictureNumber(t);
  }

  // The picture shown in each of the carousel's next n turns (0 for a turn with none): a turn
  // ends with its "Next " line.
  std::vector<int> turns(int n) {
    std::vector<int> seen;
    // The highest picture number seen in the running turn. A frame in which the banner is blank
    // therefore does not wipe out the picture that the turn did show.
    int best = 0;
    const int before = count("Next ");
    const bool done = test::framesUntil(sim, [&] {
      best = std::max(best, shown());
      // Lines logged before the call are subtracted. With 4 earlier lines and one turn recorded, a
      // count of 6 gives 2 > 1 and closes the second turn. Each check records one turn at most.
      if (count("Next ") - before > static_cast<int>(seen.size())) {
        seen.push_back(best);
        best = 0;
      }
      return static_cast<int>(seen.size()) >= n;
    });
    // EXPECT, not ASSERT, because the function returns a value. On a timeout the caller gets the
    // shorter list, and its own comparison shows which turns were seen.
    EXPECT_TRUE(done) << "the carousel ran " << seen.size() << " of " << n << " turns";
    return seen;
  }

  // True when nothing is shown and no turn ends for that many seconds of game time.
  bool staysHidden(float seconds) {
    const int before = count("Next ");
    bool hidden = true;
    const double end = sim.time() + seconds;
    test::framesUntil(sim, [&] {
      // Once false it stays false, so a picture that shows for a single frame is enough to fail
      // the check.
      hidden = hidden && shown() == 0;
      return sim.time() >= end;
    });
    return hidden && count("Next ") == before;
  }

  std::vector<std::string> cacheFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(platform.folder()))
      names.push_back(e.path().filename());
    // The directory iterator gives no fixed order, so the names are sorted before tests compare
    // them. All files in the folder are listed, so a stray one fails the comparison too.
    std::sort(names.begin(), names.end());
    return names;
  }

  // What the store holds for the cache: "Last", "maxNu", "Links".
  std::tuple<int, int, std::string> keys() {
    // The defaults are values the tests never expect, so a missing key can be told from a stored
    // 0, an empty text or a single space.
    return {sim.store().getInt("Last", -1), sim.store().getInt("maxNu", -1),
            sim.store().getString("Links", "<absent>")};
  }

  void writeCacheFile(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next step runs. It goes around DiskFiles and can therefore plant any name.
    std::ofstream(platform.folder() / name, std::ios::binary) << bytes;
  }

  int count(const std::string& text) { return sim.countLogged(text); }

  Sim sim;
  RealPlatform platform{sim};
  std::shared_ptr<Texture> transparent_ = Texture::make(1, 1);
  // Borrowed from the world; null until the first start().
  _banner* current_ = nullptr;
};

TEST_F(Carousel, ARefreshCachesThreePicturesAndTheNextStartThatDayOnlyShowsThem) {
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  start(server);
  // settle() looks before it runs a frame, so it waits only if start() has already put a request
  // in flight. With nothing in flight it returns at once.
  ASSERT_TRUE(test::settle(sim));
  sim.frame();
  EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"Com1.png", "Com2.png", "Com3.png"}));
  EXPECT_EQ(keys(), std::make_tuple(14, 3, std::string("id=com.studio.game")));
  EXPECT_GE(sim.store().saves, 3);
  for (int n = 1; n <= 3; ++n) {
    std::string error;
    const std::string bytes =
        test::readFile((platform.folder() / ("Com" + std::to_string(n) + ".png")).string());
    // The file is judged by its decoded picture, not by its bytes. Red values of 40, 80 and 120
    // divide back to 1, 2 and 3, and a failed decode counts as 0.
    auto picture = platform.codec.decodePng({bytes.begin(), bytes.end()}, error);
    EXPECT_EQ(test::pictureNumber(picture), n) << error;
  }
  EXPECT_TRUE(sim.logged("14 ||14||3", LogLevel::Warning));
  EXPECT_EQ(turns(4), (std::vector<int>{1, 2, 3, 1}));

  const size_t asked = server.requests().size();
  // The list and three pictures.
  EXPECT_EQ(asked, 4u);
  start(server);
  EXPECT_TRUE(sim.logged("IS UPDATED", LogLevel::Warning));
  EXPECT_EQ(turns(5), (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(server.requests().size(), asked) << "the cache is current: nothing is asked";
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

struct DayCase {
  const char* name;
  CalendarDate later;
  bool refreshes;
  // GoogleTest finds this by the argument's type and prints the case name in place of the struct's
  // raw bytes.
  friend void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }
};

// GoogleTest builds a new fixture for each case, so no case sees the store or folder of another.
class CarouselDays : public Carousel, public ::testing::WithParamInterface<DayCase> {};

// The day of the month alone would make the 14th of April look current after a refresh on the
// 14th of March; the full date is kept beside it.
TEST_P(CarouselDays, TheCacheIsCurrentOnlyOnTheDayOfItsRefresh) {
  const DayCase& c = GetParam();
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  const size_t asked = server.requests().size();
  sim.app().setToday(c.later);
  start(server);
  ASSERT_TRUE(test::settle(sim));
  // A refresh asks for the full set again, so 4 requests become 8; a current cache leaves them at
  // 4.
  EXPECT_EQ(server.requests().size(), c.refreshes ? 2 * asked : asked);
  // For the 14th of April and the 14th of March a year later this is 14 with or without a refresh.
  // There, only the request count above tells the two outcomes apart.
  EXPECT_EQ(sim.store().getInt("Last"), c.later.day);
}

// The three refreshing cases each change one part of the date, so a comparison that ignored the
// day, the month or the year would fail one of them.
INSTANTIATE_TEST_SUITE_P(Carousel, CarouselDays,
                         ::testing::Values(DayCase{"SameDay", kToday, false},
                                           DayCase{"NextDay", {2025, 3, 15}, true},
                                           DayCase{"SameDayNextMonth", {2025, 4, 14}, true},
                                           DayCase{"SameDayNextYear", {2026, 3, 14}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Carousel, AStoreFromBeforeTheFullDateRefreshesOnce) {
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  // The day matches today and "LastDate" is absent, so a check of the day alone would take this
  // store for current.
  sim.store().setInt("Last", kToday.day);
  sim.store().setInt("maxNu", 3);
  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_FALSE(sim.logged("IS UPDATED", LogLevel::Warning));
  EXPECT_EQ(server.requests().size(), 4u);
  // Year * 10000 + month * 100 + day: 20250000 + 300 + 14.
  EXPECT_EQ(sim.store().getInt("LastDate"), 20250314);
}

TEST_F(Carousel, DeleteClearsTheCacheTwiceAndTheNextStartRefreshes) {
  LocalHttpServer server(test::bannerRoutes("DELETE", test::threePictures()));
  for (int n = 1; n <= 3; ++n)
    writeCacheFile("Com" + std::to_string(n) + ".png", test::pngOf(*test::numberedPicture(n)));
  // The day before kToday, so the start has to ask for the list.
  sim.store().setInt("Last", 13);
  sim.store().setInt("maxNu", 3);
  start(server);
  ASSERT_TRUE(test::settle(sim));
  sim.frame();
  EXPECT_EQ(count("DELLETEDALL"), 2);
  EXPECT_TRUE(cacheFiles().empty());
  // A "Last" of 0 is no day of any month, so it cannot match a later start.
  EXPECT_EQ(keys(), std::make_tuple(0, 0, std::string(" ")));
  EXPECT_TRUE(staysHidden(3));
  EXPECT_EQ(server.requests().size(), 1u) << "no picture is asked for";

  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(server.requests().size(), 2u) << "the next start asks for the list again";
}

TEST_F(Carousel, AListLongerThanTheCapIsCutBeforeItIsStored) {
  // 102400 characters against a cap of 65536.
  const std::string body = std::string(100 * 1024, 'x');
  LocalHttpServer server(test::bannerRoutes(body, test::threePictures()));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(sim.store().getString("Links"), body.substr(0, 64 * 1024));
  EXPECT_EQ(_banner::currentUrl.size(), 64u * 1024);
  // The body has no "id=" and the pictures are still fetched, unlike the rotating banners, which
  // need an equals sign in the list.
  EXPECT_EQ(cacheFiles().size(), 3u) << "the list is not read otherwise";
}

TEST_F(Carousel, OnlyTheFirstPictureIsCachedAndShownAgainAndAgain) {
  auto pictures = test::threePictures();
  // bannerRoutes() makes no route for an empty body, so the server has no such picture.
  pictures[1].clear();
  pictures[2].clear();
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", pictures));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{"Com1.png"});
  EXPECT_EQ(keys(), std::make_tuple(14, 1, std::string("id=com.studio.game")));
  EXPECT_TRUE(sim.logged("WWW Error: HTTP 404", LogLevel::Info));
  // The rotation wraps at the stored count of 1, so no turn is left blank for the missing
  // pictures.
  EXPECT_EQ(turns(3), (std::vector<int>{1, 1, 1}));
}

TEST_F(Carousel, APictureThatIsNotAPngEndsTheRefreshThere) {
  auto pictures = test::threePictures();
  // The request itself succeeds, so the refusal has to come from decoding and not from the HTTP
  // status.
  pictures[1] = "<html>not a picture</html>";
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", pictures));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{"Com1.png"});
  EXPECT_EQ(keys(), std::make_tuple(14, 1, std::string("id=com.studio.game")));
  EXPECT_TRUE(sim.logged("WWW Error: not a PNG picture", LogLevel::Info));
  EXPECT_EQ(server.requests().size(), 3u) << "picture 3 is not asked for";
}

TEST_F(Carousel, DebugOnClearsTheCacheOnEveryStartAndShowsNothing) {
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  for (int run = 0; run < 2; ++run) {
    // Refilled on each run, so that the second start also has files and keys to clear.
    for (int n = 1; n <= 3; ++n)
      writeCacheFile("Com" + std::to_string(n) + ".png", test::pngOf(*test::numberedPicture(n)));
    sim.store().setInt("Last", kToday.day);
    sim.store().setInt("maxNu", 3);
    sim.store().setString("Links", "id=old");
    start(server, /*debug=*/true);
    ASSERT_TRUE(test::settle(sim));
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_EQ(keys(), std::make_tuple(0, 0, std::string(" ")));
    EXPECT_TRUE(staysHidden(3));
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Carousel, AMissingListLeavesTheCacheClearedAndIsTriedAgainNextStart) {
  LocalHttpServer server({});
  writeCacheFile("Com1.png", test::pngOf(*test::numberedPicture(1)));
  sim.store().setInt("Last", 13);
  sim.store().setInt("maxNu", 1);
  start(server);
  ASSERT_TRUE(test::settle(sim));
  const std::string address = server.url(std::string(test::kBannerFiles) + ".txt");
  EXPECT_TRUE(sim.logged("NO TXT FILE FOUND :" + address, LogLevel::Warning));
  EXPECT_TRUE(cacheFiles().empty());
  // "Links" is empty here, but a single space after a "DELETE" order or a debug clear.
  EXPECT_EQ(keys(), std::make_tuple(0, 0, std::string()));
  EXPECT_TRUE(staysHidden(3));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Carousel, ThePaidEditionSwitchesTheCarouselOff) {
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  _gameControl::PROversion = true;
  _banner& b = start(server);
  // A fixed number of frames, because settle() would return at once with nothing in flight and
  // would give the carousel no chance to ask.
  sim.frames(5);
  EXPECT_FALSE(b.object().activeSelf());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(sim.world().downloads().inFlight(), 0u);
}

// Whatever lies in the folder or the store, the cache touches only Com1.png to Com3.png, and no
// link leads it out of the folder.
TEST_F(Carousel, TheCacheKeepsToItsOwnFiles) {
  test::TempFolder outside;
  const std::string secret = outside / "secret.png";
  // The server never sends picture 5, so a 5 on the banner could only have come through the link.
  test::writeFile(secret, test::pngOf(*test::numberedPicture(5)));
  ASSERT_EQ(::symlink(secret.c_str(), (platform.folder() / "Com1.png").c_str()), 0);
  // The first name past the cache's range; its text is no PNG, so showing it would not give a
  // picture number either.
  writeCacheFile("Com4.png", "someone else's");
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  sim.frame();

  EXPECT_EQ(test::readFile(secret), test::pngOf(*test::numberedPicture(5)))
      << "the link's target is neither read as a cache file nor written through";
  EXPECT_FALSE(fs::is_symlink(platform.folder() / "Com1.png")) << "the save replaced the link";
  EXPECT_EQ(cacheFiles(),
            (std::vector<std::string>{"Com1.png", "Com2.png", "Com3.png", "Com4.png"}));
  EXPECT_EQ(test::readFile((platform.folder() / "Com4.png").string()), "someone else's");

  // A link put in place of a cache file while the cache is current is not shown.
  fs::remove(platform.folder() / "Com2.png");
  ASSERT_EQ(::symlink(secret.c_str(), (platform.folder() / "Com2.png").c_str()), 0);
  start(server);
  // Turn 2 is blank because the link is refused, and the rotation then goes back to picture 1.
  // Picture 3 is not reached, although its file is intact.
  EXPECT_EQ(turns(4), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_TRUE(sim.logged("WWW Error: cannot read " + (platform.folder() / "Com2.png").string() +
                             ": a symbolic link, not followed",
                         LogLevel::Warning));

  // A count in the store beyond the cache's files is read as three.
  fs::remove(platform.folder() / "Com2.png");
  // The link had to be removed first: an output stream follows links and would have overwritten
  // the file outside.
  writeCacheFile("Com2.png", test::pngOf(*test::numberedPicture(2)));
  sim.store().setInt("maxNu", 9);
  start(server);
  EXPECT_EQ(turns(4), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(server.requests().size(), 4u) << "only the first start refreshed";
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

TEST_F(Carousel, TheClearLeavesANonCacheFourthFileInPlace) {
  // Com4.png holds a valid picture here, so only its name can keep it from being deleted.
  for (int n = 1; n <= 4; ++n)
    writeCacheFile("Com" + std::to_string(n) + ".png", test::pngOf(*test::numberedPicture(n)));
  LocalHttpServer server(test::bannerRoutes("DELETE", {}));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{"Com4.png"});
  EXPECT_TRUE(sim.logged("DELLETED ALL Com4.png is not a cache file; it stays", LogLevel::Warning));
}

// Files that take a number of writes and refuse the rest, as a disk that fills up does.
class FillingDisk final : public Files {
 public:
  // The inner files are borrowed and must outlive this object.
  FillingDisk(Files& inner, int writes) : inner_(inner), writesLeft_(writes) {}
  std::string folder() const override { return inner_.folder(); }
  bool write(const std::string& name, const std::vector<uint8_t>& bytes) override {
    // With one write allowed, the first call sees 1 and goes through. The second sees 0 and
    // returns false without reaching the inner files, so no partial file is left behind.
    return writesLeft_-- > 0 && inner_.write(name, bytes);
  }
  std::optional<std::vector<uint8_t>> read(const std::string& name) const override {
    // Reads, lookups and removals pass straight through, so only saving fails.
    return inner_.read(name);
  }
  bool exists(const std::string& name) const override { return inner_.exists(name); }
  bool remove(const std::string& name) override { return inner_.remove(name); }

 private:
  Files& inner_;
  int writesLeft_;
};

TEST_F(Carousel, ASaveThatFailsIsAnErrorAndLeavesTheCountAsItWas) {
  FillingDisk disk(platform.files, 1);
  sim.world().services().files = &disk;
  LocalHttpServer server(test::bannerRoutes("id=com.studio.game", test::threePictures()));
  start(server);
  ASSERT_TRUE(test::settle(sim));
  sim.frame();
  EXPECT_EQ(sim.errors(),
            std::vector<std::string>{"_banner: cannot save " + platform.files.folder() +
                                     "/Com2.png: the data folder refused it"});
  // Picture 1 was saved and counted; the refused picture 2 did not raise the count.
  EXPECT_EQ(sim.store().getInt("maxNu"), 1);
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{"Com1.png"});
  EXPECT_EQ(server.requests().size(), 3u) << "the refresh ends at the picture it cannot keep";
  EXPECT_EQ(sim.store().getInt("Last"), kToday.day);
  EXPECT_EQ(turns(2), (std::vector<int>{1, 1}));
  // The disk is local to this test, while the Sim and its carousel live until the fixture is torn
  // down. The pointer goes back so that nothing reaches a destroyed object.
  sim.world().services().files = &platform.files;
}

}  // namespace
}  // namespace gunsim
