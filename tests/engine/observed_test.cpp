// [engine] What passes through the world's settings store, URL opener and downloads shows as
// events: values stored under any key, addresses opened, downloads handed over.
#include <gtest/gtest.h>

#include "engine/platform/Downloads.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/UrlOpener.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Uses the world's settings, URL opener and downloads, then reads back the events the simulation
// recorded for them. Settings and addresses are acted on at once, whereas the download stays in
// flight until a frame hands it over, so its event can be checked only after that frame.
TEST(EngineObserved, StoresOpenedAddressesAndDownloadsAreEvents) {
  Sim sim;
  World& w = sim.world();
  w.settings().setInt("maxNu", 3);
  w.settings().setString("Links", "id=a\n");
  w.settings().deleteKey("maxNu");
  w.urls().open("https://example.org/page?id=a%0A");
  w.urls().open("javascript:alert(1)");
  auto download = w.downloads().fetchText("http://127.0.0.1/list.txt");
  EXPECT_EQ(w.downloads().inFlight(), 1u);
  EXPECT_TRUE(sim.events(EventKind::Download).empty()) << "reported when handed over";
  sim.frame();

  auto stored = sim.events(EventKind::Store);
  // Three calls reached the settings but only two events: deleting a key reports nothing.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].text, "maxNu");
  EXPECT_EQ(stored[0].value, 3);
  EXPECT_EQ(stored[1].text, "Links");
  EXPECT_EQ(stored[1].args, std::vector<std::string>{"id=a\n"});
  EXPECT_EQ(sim.store().getString("Links"), "id=a\n") << "the store itself holds the value";
  EXPECT_FALSE(sim.store().hasKey("maxNu"));

  auto opened = sim.events(EventKind::Url);
  ASSERT_EQ(opened.size(), 1u) << "a refused address is not reported";
  // The escaped line break stays escaped, both in the event and in what the opener receives.
  EXPECT_EQ(opened[0].text, "https://example.org/page?id=a%0A");
  EXPECT_EQ(sim.urls().opened, std::vector<std::string>{"https://example.org/page?id=a%0A"});

  auto downloads = sim.events(EventKind::Download);
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].text, "http://127.0.0.1/list.txt");
  // The fetch ends in an error here, and the event carries the same text as the download itself.
  EXPECT_EQ(downloads[0].args, std::vector<std::string>{download->error()});
  EXPECT_FALSE(download->error().empty());
  EXPECT_EQ(w.downloads().inFlight(), 0u);
}

}  // namespace
}  // namespace gunsim
