// [game] The saves a player's way through the game makes (the panel's flashlight check on each
// screen, the banners' state) never hold up a frame: with the settings in SQLite on a disk whose
// every sync takes 150 ms, or locked by another program, each save() the frames make returns at
// once, and what was saved reaches the file later.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "engine/platform/sqlite/SqliteSettingsStore.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "tests/platform/SlowSyncVfs.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

// Times each save() that the game makes through it.
class TimedStore final : public SettingsStore {
 public:
  explicit TimedStore(SettingsStore& inner) : inner_(inner) {}
  std::optional<Setting> get(const std::string& key) const override { return inner_.get(key); }
  void set(const std::string& key, Setting value) override { inner_.set(key, std::move(value)); }
  void deleteKey(const std::string& key) override { inner_.deleteKey(key); }
  void save() override {
    auto start = std::chrono::steady_clock::now();
    inner_.save();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, ms);
    ++saves;
  }
  bool finishSaving(double seconds) override { return inner_.finishSaving(seconds); }

  double longest = 0;  // milliseconds
  int saves = 0;

 private:
  SettingsStore& inner_;
};

TEST(GameStore, NoFrameWaitsForASaveOnASlowOrLockedStore) {
  test::registerSlowSyncVfs();
  for (const test::StoreTrouble& c : test::kStoreTroubles) {
    SCOPED_TRACE(c.name);
    Sim sim;
    const std::string path = (sim.dataDir() / SqliteSettingsStore::kFileName).string();
    SqliteSettingsStore::Options options;
    options.vfs = test::kSlowSyncVfs;
    std::optional<SqliteSettingsStore> store(std::in_place, path, options);
    TimedStore timed(*store);
    sim.world().services().settings = &timed;
    std::optional<test::WriteLock> lock;
    if (c.locked) lock.emplace(path);
    test::slowSync().millis = c.syncMillis;
    const int syncsBefore = test::slowSync().syncs;

    startScene(sim, "Start");
    sim.advance(2);
    _gameControl::revoBool = false;
    _gameControl::gunNum = 1;
    _gameControl::menuInt = 3;
    sim.advance(2);
    guicontrol::Instance->back();
    sim.advance(2);
    EXPECT_GT(timed.saves, 0) << "the way through the game saved nothing";
    // Generous, for a loaded machine: a save that waited would take 150 ms or more.
    EXPECT_LT(timed.longest, 40.0) << "the longest save() took " << timed.longest << " ms";

    if (lock) lock->release();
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
