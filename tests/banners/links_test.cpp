// [banners] The publisher's links, and the banners in the real content: on the main menu and the
// gun menus, gone on the gun screen, the carousel and the links in the more-games panel.
#include <gtest/gtest.h>

#include <set>

#include "banners/BannerDownloader.h"
#include "banners/_banner.h"
#include "banners/openUrl.h"
#include "engine/platform/UrlOpener.h"
#include "game/_gameControl.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

struct LinkCase {
  const char* name;
  bool button;
  bool pro;
  // Pointers, since the pages are set while the program starts, maybe after these cases.
  const std::string* onCreation;  // the page opened on creation, if any
  const std::string* onPress;     // the page _openLink opens
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, ALinkOpensItsEditionsPage) {
  const LinkCase& c = GetParam();
  Sim sim;
  _gameControl::PROversion = c.pro;
  Object& o = sim.world().createObject("link");
  o.setActive(false);
  o.add<openUrl>().button = c.button;
  o.setActive(true);
  EXPECT_EQ(sim.urls().opened,
            c.onCreation ? std::vector{*c.onCreation} : std::vector<std::string>{});
  EXPECT_EQ(_gameControl::menuInt, c.button ? 0 : 2);
  sim.urls().opened.clear();
  o.get<openUrl>()->_openLink();
  EXPECT_EQ(sim.urls().opened, std::vector{*c.onPress});
}

// The pages are settings of the build; what matters here is which one each link opens.
INSTANTIATE_TEST_SUITE_P(
    Banners, Links,
    ::testing::Values(LinkCase{"MoreApps", false, false, &_gameControl::wwwMore,
                               &_gameControl::wwwPrivacy},
                      LinkCase{"MoreAppsPaid", false, true, &_gameControl::wwwMorePro,
                               &_gameControl::wwwPrivacyPro},
                      LinkCase{"Button", true, false, nullptr, &_gameControl::wwwPrivacy},
                      LinkCase{"ButtonPaid", true, true, nullptr, &_gameControl::wwwPrivacyPro}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BannersLinks, TheFourPagesAreDistinctWebPages) {
  const std::vector<std::string> pages = {_gameControl::wwwMore, _gameControl::wwwMorePro,
                                          _gameControl::wwwPrivacy, _gameControl::wwwPrivacyPro};
  for (const std::string& page : pages) EXPECT_TRUE(isOpenableUrl(page)) << page;
  EXPECT_EQ(std::set<std::string>(pages.begin(), pages.end()).size(), 4u);
  EXPECT_NE(_gameControl::wwwMore.find("/store/apps/developer?id="), std::string::npos);
}

class BannersInTheGame : public ::testing::Test {
 protected:
  void SetUp() override {
    startScene(sim, "Start");
    sim.advance(0.5f);
  }
  Sim sim;
};

// Without a network the banners stay hidden; they come with the menus and go with them.
TEST_F(BannersInTheGame, EveryMenuHasTheBannerAndTheGunScreenHasNone) {
  for (int menu : {0, 1, 3}) {
    _gameControl::menuInt = menu;
    sim.advance(1);
    auto* d = static_cast<BannerDownloader*>(sim.world().findComponent("BannerDownloader"));
    if (menu == 3) {
      EXPECT_EQ(d, nullptr) << "the gun screen shows no banner";
      continue;
    }
    ASSERT_NE(d, nullptr) << "menu " << menu;
    EXPECT_EQ(d->banners.size(), 1u);
    EXPECT_FALSE(d->banners[0]->activeSelf()) << "hidden: this run has no network";
    EXPECT_EQ(d->URL_LOCATIONS, std::vector<std::string>{"http://127.0.0.1:8642"});
  }
  _gameControl::revoBool = true;
  _gameControl::menuInt = 2;
  sim.advance(1);
  EXPECT_NE(sim.world().findComponent("BannerDownloader"), nullptr) << "the revolver menu";
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// MORE APPS opens the publisher's page on every press; PRIVACY opens the privacy policy. The
// more-apps link also moves the game to a gun menu, and the panel closes with that change of
// screen: the second press comes after going back and opening the panel again.
TEST_F(BannersInTheGame, TheMoreGamesPanelHoldsTheCarouselAndTheLinks) {
  sim.tap("moreGamesBtn");
  ASSERT_NE(sim.world().findObject("MoregamesPanel"), nullptr);
  auto* carousel = static_cast<_banner*>(sim.world().findComponent("_banner"));
  ASSERT_NE(carousel, nullptr);
  EXPECT_EQ(carousel->banners[0]->parent()->name(), "MoregamesPanel");
  EXPECT_EQ(&carousel->UrlMat->object(), carousel->banners[0].get());

  sim.tap("privacyBtn");
  sim.tap("moreAppsBtn");
  sim.advance(1);
  EXPECT_EQ(sim.world().findObject("MoregamesPanel"), nullptr);
  sim.back();
  sim.advance(1);
  ASSERT_EQ(_gameControl::menuInt, 0);
  sim.tap("moreGamesBtn");
  sim.tap("moreAppsBtn");
  EXPECT_EQ(sim.urls().opened,
            (std::vector<std::string>{_gameControl::wwwPrivacy, _gameControl::wwwMore,
                                      _gameControl::wwwMore}));
  EXPECT_EQ(sim.events(EventKind::Url).size(), 3u);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

}  // namespace
}  // namespace gunsim
