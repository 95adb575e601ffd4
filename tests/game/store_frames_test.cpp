// [game] The saves a player's way through the game makes (the panel's flashlight check on each
// screen, the banners' state, the total on the way back from a gun) never hold up a frame: with
// the settings in SQLite on a disk whose every sync takes 150 ms, or locked by another program,
// each frame is as quick as the frames around it, and what was saved reaches the file later.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "engine/platform/sqlite/SqliteSettingsStore.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "services/_gplay.h"
#include "tests/platform/SlowSyncVfs.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

TEST(GameStore, NoFrameWaitsForASaveOnASlowOrLockedStore) {
  test::registerSlowSyncVfs();
  struct Case {
    const char* name;
    bool locked;
    int syncMillis;
  };
  const Case cases[] = {
      {"every sync of the disk takes 150 ms", false, 150},
      {"another connection holds the write lock", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim;
    const std::string path = (sim.dataDir() / SqliteSettingsStore::kFileName).string();
    SqliteSettingsStore::Options options;
    options.vfs = test::kSlowSyncVfs;
    std::optional<SqliteSettingsStore> store(std::in_place, path, options);
    sim.world().services().settings = &*store;
    sqlite3* other = nullptr;
    if (c.locked) {
      ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    test::slowSync().millis = c.syncMillis;
    const int syncsBefore = test::slowSync().syncs;

    double longest = 0;
    auto frames = [&](float seconds) {
      for (float t = 0; t < seconds; t += 1.0f / 60) {
        auto start = std::chrono::steady_clock::now();
        sim.frame();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
      }
    };
    startScene(sim, "Start");
    frames(2);
    _gameControl::revoBool = false;
    _gameControl::gunNum = 1;
    _gameControl::menuInt = 3;
    frames(2);
    _gplay::countShot();
    guicontrol::Instance->back();
    frames(2);
    // Generous, for a loaded machine: a frame that waited would take 150 ms or more.
    EXPECT_LT(longest, 40.0) << "the longest frame took " << longest << " ms";

    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    EXPECT_TRUE(store->finishSaving(10));
    test::slowSync().millis = 0;
    EXPECT_GT(test::slowSync().syncs, syncsBefore) << "nothing was committed";
    store.reset();
    EXPECT_TRUE(SqliteSettingsStore(path).hasKey("FlashUkljucen"))
        << "the panel's save did not reach the file";
  }
}

}  // namespace
}  // namespace gunsim
