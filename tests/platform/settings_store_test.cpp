/*
 * Drives the SQLite settings store through real files in temporary folders and checks what a later
 * store, a plain SQLite connection or the raw bytes then show. Most tests change values, save, let
 * the store end, and open the same path again, so that what is read back comes from the file and
 * not from memory. Others put trouble in the way: foreign or broken files, another connection's
 * write lock, slow syncs, and a child process killed during its saves. The sync delay is shared by
 * the whole process, so the tests that raise it set it back to 0.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/platform/sqlite/SqliteSettingsStore.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/SlowSyncVfs.h"

// POSIX leaves it to the program to declare this. startSaver passes it on, so the child runs with
// the environment of the test.
extern char** environ;

namespace gunsim {
namespace {

using test::LogCapture;
using test::TempFolder;
using test::WriteLock;

// Looks for the mark the store puts in the name of a file it sets aside, whatever number follows
// it.
bool hasBrokenCopy(const TempFolder& folder) {
  for (const auto& name : folder.list()) {
    if (name.find(".broken-") != std::string::npos) return true;
  }
  return false;
}

// The ASSERTs end only this function, not the calling test, which goes on after a failure here.
void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // SQLite leaves the message null when the statements succeed, and a std::string must not be
  // built from null. The text is copied because the message is freed before the assertion prints
  // it.
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// The total as another connection reads it from the file now.
long long totalOnDisk(const std::string& path) {
  sqlite3* db = nullptr;
  // Opened read-only so that looking at a path can neither create a database there nor change the
  // one under test.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'ukupnometkova'", -1, &stmt,
                     nullptr);
  // -1 stands for a missing row, a missing table or a failed read; no test that calls this saves a
  // negative total. A failed prepare leaves stmt null, which sqlite3_finalize accepts.
  long long total = stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return total;
}

// The steady clock never steps back, so a change of the system time during a test cannot spoil the
// measured span.
double millisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

TEST(PlatformSettings, ValuesAreSeenAtOnceAndLastOnlyOnceSaved) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    SqliteSettingsStore store(path);
    ASSERT_TRUE(store.persistent());
    store.setInt("ukupnometkova", 41);
    store.setString("Links", "a\nb");
    store.setInt("Last", 5);
    store.setString("gone", "x");
    EXPECT_EQ(store.getInt("ukupnometkova"), 41);
    EXPECT_EQ(store.getString("Links"), "a\nb");
    EXPECT_TRUE(store.hasKey("gone"));
    store.save();
    // The first save has already been given this key, so the second one has to carry a deletion
    // and not merely leave the key out.
    store.deleteKey("gone");
    EXPECT_FALSE(store.hasKey("gone"));
    store.setInt("ukupnometkova", 42);
    store.save();
    // Set after the last save, so it must not outlive this store.
    store.setInt("unsaved", 7);
    store.setInt("Last", 6);
  }
  SqliteSettingsStore reopened(path);
  EXPECT_EQ(reopened.getInt("ukupnometkova"), 42);
  EXPECT_EQ(reopened.getString("Links"), "a\nb");
  // 5 was set before a save and 6 after the last one, so the file must still say 5 although the
  // first store ended with 6.
  EXPECT_EQ(reopened.getInt("Last"), 5);
  EXPECT_FALSE(reopened.hasKey("gone"));
  EXPECT_FALSE(reopened.hasKey("unsaved"));
  EXPECT_EQ(reopened.getInt("unsaved", -3), -3);
}

// Several changes to one key between two saves must come down to their net result: a change of
// type, a deletion, a deletion followed by a new value, and a value deleted before any save saw
// it.
TEST(PlatformSettings, ASaveWritesEachChangedKeyAsItStandsThen) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    SqliteSettingsStore store(path);
    store.setInt("retyped", 1);
    store.setString("dropped", "x");
    store.setInt("restored", 2);
    store.save();
    store.setString("retyped", "now a text");
    store.deleteKey("dropped");
    // Deleted and set again before the next save: the later step wins, so the file gets 3, neither
    // the old 2 nor a missing key.
    store.deleteKey("restored");
    store.setInt("restored", 3);
    store.setInt("fleeting", 4);
    store.deleteKey("fleeting");
    store.deleteKey("absent");
    store.save();
  }
  SqliteSettingsStore reopened(path);
  EXPECT_EQ(reopened.getString("retyped"), "now a text");
  // The text has replaced the number under the same key. Had the old 1 survived beside it, this
  // read would return 1 and not the default.
  EXPECT_EQ(reopened.getInt("retyped", -1), -1);
  EXPECT_FALSE(reopened.hasKey("dropped"));
  EXPECT_EQ(reopened.getInt("restored"), 3);
  EXPECT_FALSE(reopened.hasKey("fleeting"));
  EXPECT_FALSE(reopened.hasKey("absent"));
}

TEST(PlatformSettings, AbsentKeysAndValuesOfTheOtherTypeReadAsTheDefault) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    SqliteSettingsStore store(path);
    store.setInt("number", 12);
    store.setString("text", "12");
    store.setString("empty", "");
    store.save();
  }
  SqliteSettingsStore store(path);
  struct Case {
    const char* key;
    int intRead;
    std::string stringRead;
  };
  // Reads do not convert between types: the text "12" is no int, and the int 12 is no text. An
  // empty text is a stored value, so it reads as "" and not as the fallback.
  const Case cases[] = {
      {"number", 12, "fallback"},
      {"text", -1, "12"},
      {"empty", -1, ""},
      {"absent", -1, "fallback"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.getInt(c.key, -1), c.intRead);
    EXPECT_EQ(store.getString(c.key, "fallback"), c.stringRead);
  }
  EXPECT_TRUE(store.hasKey("text"));
  EXPECT_FALSE(store.hasKey("absent"));
}

TEST(PlatformSettings, ExtremeIntsAndLongTextsSurviveTheFile) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  const std::string longText(100000, 'z');
  // The length is given because a string built from the literal alone would stop at the NUL and
  // hold just "a".
  const std::string withNul("a\0b", 3);
  {
    SqliteSettingsStore store(path);
    store.setInt("min", std::numeric_limits<int>::min());
    store.setInt("max", std::numeric_limits<int>::max());
    store.setString("long", longText);
    store.setString("nul", withNul);
    // 2 to the 40th is 1099511627776, far beyond a 32-bit int, so a count cut down to int on its
    // way to the file or back would show.
    store.setCount("count", std::int64_t{1} << 40);
    store.save();
  }
  SqliteSettingsStore store(path);
  EXPECT_EQ(store.takeCount("count"), std::int64_t{1} << 40);
  EXPECT_EQ(store.getInt("count", -1), -1) << "a count beyond int is no int";
  EXPECT_EQ(store.getInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.getInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.getString("long"), longText);
  EXPECT_EQ(store.getString("nul"), withNul);
}

// What another program or an older file may have left as the total, read as a count: a whole
// number of any type is that number; anything else is kept under another key, never read as 0
// and never overwritten, and the next start finds it still there.
TEST(PlatformSettings, AStoredCountOfAnyTypeIsReadOrSetAside) {
  struct Case {
    const char* sql;  // the value as SQLite has it
    // Empty when takeCount must find no usable count; setAside then holds what must turn up under
    // the .broken-1 key, with its type.
    std::optional<std::int64_t> count;
    std::optional<Setting> setAside;
  };
  // The edges matter most here. 9223372036854775807 is the largest 64-bit count, and one more no
  // longer fits, so that text is set aside. The integer -5 is kept as an integer and '-5' as a
  // text, while reals that are not whole are kept as text. 123.0 is whole and counts as 123.
  const Case cases[] = {
      {"123", 123, {}},
      {"'123'", 123, {}},
      {"123.0", 123, {}},
      {"0", 0, {}},
      {"'0'", 0, {}},
      {"4294967296", 4294967296, {}},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), {}},
      {"'9223372036854775807'", std::numeric_limits<std::int64_t>::max(), {}},
      {"-5", {}, Setting{std::int64_t{-5}}},
      {"'-5'", {}, Setting{"-5"}},
      {"'abc'", {}, Setting{"abc"}},
      {"''", {}, Setting{""}},
      {"' 12'", {}, Setting{" 12"}},
      {"'12x'", {}, Setting{"12x"}},
      {"'9223372036854775808'", {}, Setting{"9223372036854775808"}},
      {"1.5", {}, Setting{"1.5"}},
      {"1e300", {}, Setting{"1.0000000000000001e+300"}},
      {"x'3132'", 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    TempFolder folder;
    const std::string path = folder / "settings.db";
    { SqliteSettingsStore made(path); }
    // The store has made its table by now, so the row can be put in by hand with exactly the type
    // the SQL literal has.
    runSql(path,
           (std::string("INSERT INTO settings VALUES ('ukupnometkova', ") + c.sql + ")").c_str());
    LogCapture log;
    {
      SqliteSettingsStore store(path);
      EXPECT_EQ(store.takeCount("ukupnometkova"), c.count);
      EXPECT_EQ(store.get("ukupnometkova.broken-1"), c.setAside);
      EXPECT_EQ(log.warnings().size(), c.setAside ? 1u : 0u);
      // Stands for a run that starts counting afresh. The new 1 must go under the usual key and
      // leave the value set aside alone.
      if (!c.count) store.setCount("ukupnometkova", 1);
      store.save();
    }
    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.get("ukupnometkova.broken-1"), c.setAside) << "the value set aside was lost";
    // For '12x' the count is now the 1 saved above, with "12x" still under the other key. For 123
    // nothing was set, so it must still be 123: taking a count does not remove it.
    EXPECT_EQ(reopened.takeCount("ukupnometkova"), c.count ? *c.count : 1);
  }
}

// The second program on a data folder reads the store as it is and writes nothing to it: not its
// saves, not a fresh file in place of a broken one.
TEST(PlatformSettings, AReadOnlyStoreReadsAndNeverWrites) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    SqliteSettingsStore owner(path);
    owner.setCount("ukupnometkova", 100);
    owner.setInt("FlashUkljucen", 1);
    owner.save();
  }
  // The whole file is compared later, so any write to it would show, even one that leaves the
  // values as they were.
  const std::string before = test::readFile(path);
  SqliteSettingsStore::Options readOnly;
  readOnly.readOnly = true;
  {
    SqliteSettingsStore store(path, readOnly);
    EXPECT_TRUE(store.readOnly());
    EXPECT_EQ(store.takeCount("ukupnometkova"), 100);
    EXPECT_EQ(store.getInt("FlashUkljucen"), 1);
    store.setCount("ukupnometkova", 106);
    store.save();
    // Nothing waits for the disk in a read-only store, so this must report success and not run
    // into its time limit.
    EXPECT_TRUE(store.finishSaving(1));
    EXPECT_EQ(store.getInt("ukupnometkova"), 106) << "the run still sees its own values";
  }
  EXPECT_EQ(totalOnDisk(path), 100);
  EXPECT_TRUE(test::readFile(path) == before);

  test::writeFile(path, "not a store");
  LogCapture log;
  { SqliteSettingsStore store(path, readOnly); }
  EXPECT_EQ(log.warnings().size(), 1u);
  EXPECT_EQ(test::readFile(path), "not a store");
  EXPECT_FALSE(hasBrokenCopy(folder));

  // No store yet: nothing to read, nothing to complain of, and no file made.
  log.clear();
  const std::string none = folder / "none.db";
  {
    SqliteSettingsStore store(none, readOnly);
    EXPECT_FALSE(store.hasKey("ukupnometkova"));
  }
  EXPECT_TRUE(log.warnings().empty());
  EXPECT_TRUE(log.errors().empty());
  EXPECT_FALSE(std::filesystem::exists(none));
}

// A real store, large enough to span several pages, as bytes.
std::string realStoreBytes(const TempFolder& folder) {
  const std::string path = folder / "model.db";
  {
    SqliteSettingsStore store(path);
    // 200 values of 200 characters make at least 40000 bytes. The store ends before the file is
    // read, and its end waits for this save.
    for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(200, 'v'));
    store.save();
  }
  return test::readFile(path);
}

TEST(PlatformSettings, AFileThatIsNotAStoreIsSetAsideForAFreshOne) {
  TempFolder folder;
  const std::string real = realStoreBytes(folder);
  // More than 16384 bytes, so the half used below for the store cut short is still over 8192 and
  // its beginning looks like a proper database.
  ASSERT_GT(real.size(), 4096u * 4);

  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  // The cases run from files that are no database at all to ones that SQLite opens without
  // complaint, where the store has to notice that the schema is not its own. The last two show
  // that neither the table nor the marks are enough alone.
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string bytes(9000, '\0');
         // A fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         for (char& b : bytes) b = static_cast<char>(random());
         test::writeFile(path, bytes);
       }},
      {"a text file", [](const std::string& path) { test::writeFile(path, "ukupnometkova=5\n"); }},
      {"a store cut short",
       [&](const std::string& path) { test::writeFile(path, real.substr(0, real.size() / 2)); }},
      {"a store cut in its header",
       [&](const std::string& path) { test::writeFile(path, real.substr(0, 60)); }},
      {"a database of another schema",
       [](const std::string& path) {
         runSql(
             path,
             "CREATE TABLE scores (name TEXT, score INTEGER); INSERT INTO scores VALUES ('a', 1)");
       }},
      {"our table without our marks",
       [](const std::string& path) {
         runSql(path, "CREATE TABLE settings (key TEXT PRIMARY KEY, value ANY) STRICT");
       }},
      {"our marks without our table",
       [&](const std::string& path) {
         test::writeFile(path, real);
         runSql(path, "DROP TABLE settings; CREATE TABLE other (x)");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case keeps the number 1 free for the file set aside; in a shared folder
    // the later cases would get higher numbers.
    TempFolder here;
    const std::string path = here / "settings.db";
    c.make(path);
    const std::string before = test::readFile(path);
    LogCapture log;
    {
      SqliteSettingsStore store(path);
      EXPECT_TRUE(store.persistent());
      // The real store held key1, so finding it here would mean that rows of a damaged copy had
      // slipped into the fresh store.
      EXPECT_FALSE(store.hasKey("key1"));
      EXPECT_FALSE(store.hasKey("ukupnometkova"));
      store.setInt("ukupnometkova", 9);
      store.save();
    }
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("settings.db.broken-1"), std::string::npos)
        << log.warnings()[0];
    EXPECT_TRUE(log.errors().empty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files, thousands of bytes, on
    // a failure.
    EXPECT_TRUE(test::readFile(path + ".broken-1") == before) << "the file set aside was changed";
    // The fresh store works and keeps what it saved.
    log.clear();
    SqliteSettingsStore again(path);
    EXPECT_EQ(again.getInt("ukupnometkova"), 9);
    EXPECT_TRUE(log.warnings().empty());
  }
}

TEST(PlatformSettings, EachBrokenFileGetsItsOwnName) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // The store ends with each round, and the next round writes over the fresh file it made. Three
  // rounds must leave .broken-1 to .broken-3, each with the text of its own round.
  for (int round = 1; round <= 3; ++round) {
    test::writeFile(path, "not a store " + std::to_string(round));
    LogCapture log;
    SqliteSettingsStore store(path);
    EXPECT_EQ(log.warnings().size(), 1u);
  }
  for (int round = 1; round <= 3; ++round) {
    EXPECT_EQ(test::readFile(path + ".broken-" + std::to_string(round)),
              "not a store " + std::to_string(round));
  }
}

TEST(PlatformSettings, AFailedSaveIsLoggedKeepsTheValuesAndIsRetried) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  SqliteSettingsStore store(path);
  store.setInt("ukupnometkova", 3);
  store.save();
  // 3 has to be on the disk before the lock is taken, or the later check that the file still holds
  // 3 would prove nothing.
  ASSERT_TRUE(store.finishSaving(10));

  WriteLock other(path);
  LogCapture log;
  store.setInt("ukupnometkova", 4);
  store.setString("Links", "x");
  store.save();
  EXPECT_FALSE(store.finishSaving(0.3)) << "committed through another connection's lock";
  // The store may try many times within the 0.3 s, but a lasting lock must not fill the log with a
  // line for each try.
  ASSERT_EQ(log.errors().size(), 1u) << "one line for the tries that failed";
  EXPECT_NE(log.errors()[0].find("locked"), std::string::npos) << log.errors()[0];
  EXPECT_EQ(store.getInt("ukupnometkova"), 4);
  EXPECT_EQ(store.getString("Links"), "x");
  EXPECT_EQ(totalOnDisk(path), 3);

  // Nothing new is saved, yet the pending values reach the file once the lock is gone.
  other.release();
  EXPECT_TRUE(store.finishSaving(10));
  EXPECT_EQ(log.errors().size(), 1u);
  SqliteSettingsStore reopened(path);
  EXPECT_EQ(reopened.getInt("ukupnometkova"), 4);
  EXPECT_EQ(reopened.getString("Links"), "x");
}

// A frame's save only hands the values over: it never waits for another program's lock nor for
// a slow disk, and what it handed over reaches the file once the lock or the disk lets it.
TEST(PlatformSettings, NoFramesSaveWaitsForALockOrASlowDisk) {
  test::registerSlowSyncVfs();
  for (const test::StoreTrouble& c : test::kStoreTroubles) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "settings.db";
    SqliteSettingsStore::Options options;
    options.vfs = test::kSlowSyncVfs;
    // Opened before the lock is taken and the syncs are slowed, so that only the saves meet the
    // trouble.
    SqliteSettingsStore store(path, options);
    std::optional<WriteLock> lock;
    if (c.locked) lock.emplace(path);
    test::slowSync().millis = c.syncMillis;
    const int syncsBefore = test::slowSync().syncs;

    double longest = 0;
    // 30 frames of 16 ms take about half a second, and each hands over a new total while earlier
    // saves may still be waiting.
    for (int frame = 1; frame <= 30; ++frame) {
      store.setCount("ukupnometkova", frame);
      store.setString("Links", "links " + std::to_string(frame));
      auto start = std::chrono::steady_clock::now();
      store.save();
      longest = std::max(longest, millisSince(start));
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Generous, for a loaded machine; the real figure is in the platform benchmark.
    EXPECT_LT(longest, 40.0) << "the longest save() took " << longest << " ms";
    // Shows that the trouble was real: had total 30 already been committed, the short save() times
    // would say nothing about waiting.
    EXPECT_LT(totalOnDisk(path), 30) << "the commits were not held back";
    if (lock) lock->release();
    LogCapture log;
    EXPECT_TRUE(store.finishSaving(10));
    // The delay belongs to the process and not to this store, so it is cleared before the next
    // case or test opens one.
    test::slowSync().millis = 0;
    EXPECT_EQ(totalOnDisk(path), 30);
    EXPECT_EQ(SqliteSettingsStore(path).getString("Links"), "links 30");
    if (c.syncMillis) {
      EXPECT_GT(test::slowSync().syncs, syncsBefore) << "the slow disk was not used";
    }
  }
}

// The end of the program waits for the last commit, on a slow disk too, but only so long: a
// store that stays locked loses what it could not commit, and says so.
TEST(PlatformSettings, TheEndWaitsForTheLastSaveButNotForever) {
  test::registerSlowSyncVfs();
  TempFolder folder;
  const std::string path = folder / "settings.db";
  SqliteSettingsStore::Options options;
  options.vfs = test::kSlowSyncVfs;
  options.endSeconds = 0.5;
  {
    SqliteSettingsStore store(path, options);
    // Each sync now takes 150 ms, so the commit of 105 is still under way when 106 is saved 30 ms
    // later.
    test::slowSync().millis = 150;
    store.setCount("ukupnometkova", 105);
    store.save();
    // The second save waits behind the first's slow commit when the store ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    store.setCount("ukupnometkova", 106);
    store.save();
  }
  test::slowSync().millis = 0;
  EXPECT_EQ(totalOnDisk(path), 106);

  WriteLock other(path);
  LogCapture log;
  auto start = std::chrono::steady_clock::now();
  {
    SqliteSettingsStore store(path, options);
    // The lock is held for the whole life of this store, so 107 can never be committed and its end
    // has to give up after endSeconds, here 0.5. The limit of 3000 ms leaves room for a slow
    // machine.
    store.setCount("ukupnometkova", 107);
    store.save();
  }
  EXPECT_LT(millisSince(start), 3000.0);
  other.release();
  EXPECT_EQ(totalOnDisk(path), 106);
  ASSERT_FALSE(log.errors().empty());
  EXPECT_NE(log.errors().back().find("did not reach"), std::string::npos) << log.errors().back();
}

TEST(PlatformSettings, AStoreThatCannotBeOpenedStillHoldsValuesForTheRun) {
  TempFolder folder;
  // A folder where the file should be: nothing to open, nothing to set aside safely.
  const std::string path = folder / "settings.db";
  std::filesystem::create_directory(path);
  LogCapture log;
  SqliteSettingsStore store(path);
  EXPECT_FALSE(store.persistent());
  store.setInt("ukupnometkova", 8);
  EXPECT_EQ(store.getInt("ukupnometkova"), 8);
  store.save();
  EXPECT_FALSE(log.errors().empty());
  // The folder must stay where it was, neither renamed nor replaced by a fresh file.
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Starts the saver child with its standard output on a pipe; returns its pid.
pid_t startSaver(const std::string& path, int& readEnd) {
  int fds[2];
  // With O_CLOEXEC neither end of the pipe stays open in the child under its own number. The copy
  // made as descriptor 1 does not inherit the flag, so that is the child's one way to write.
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  std::string program = GUNSIM_CRASH_SAVER;
  char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  // posix_spawn returns the error instead of setting errno. The pid is put back to -1 so that the
  // caller's check for a positive pid fails.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // The caller owns this end and must close it. The write end is closed here already, so reads
  // come to an end once the child is gone.
  readEnd = fds[0];
  return pid;
}

// Reads whole lines from the child until it has reported `count` saves; false on a time-out
// or when the child stopped writing.
bool waitForReports(int fd, int count, std::string& seen) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Counts line ends and not bytes read, so half a line is no report. One read may bring more
  // lines than asked for; they stay in seen for the caller.
  while (std::count(seen.begin(), seen.end(), '\n') < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd p{fd, POLLIN, 0};
    // A wait of at most 100 ms brings the loop back to its deadline even when the child is silent.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// Reads until the pipe is empty and has no writer left, so it must be called after the child has
// died; with a living child it would go on waiting.
std::string readAll(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

TEST(PlatformSettings, AKillAtAnyMomentLeavesTheLastSave) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // Differs from run to run so that the kills land in new places; the trace prints it, so that a
  // failing sequence of waits can be drawn again.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Some kills land while the child starts and opens the store; the others after a number of
  // saves, at a random moment of the save under way.
  std::uniform_int_distribution<int> savesBeforeKill(-8, 30);
  std::uniform_int_distribution<int> startupMicros(0, 20000);
  std::uniform_int_distribution<int> saveMicros(0, 1500);

  // All rounds share one file, so each child goes on from the total the previous kill left behind.
  int saved = 0;  // the total the store opened with last time
  int roundsWithSaves = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int out = -1;
    pid_t child = startSaver(path, out);
    ASSERT_GT(child, 0);
    // Of the 39 possible values the 9 from -8 to 0 mean a kill during the start, about 7 of the 30
    // rounds; the rest wait for that many reports.
    const int saves = savesBeforeKill(random);
    std::string reported;
    if (saves > 0) {
      EXPECT_TRUE(waitForReports(out, saves, reported));
      std::this_thread::sleep_for(std::chrono::microseconds(saveMicros(random)));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(startupMicros(random)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the file is opened and the pipe drained, as until then it
    // could still hold its lock or write another report.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the kill from an exit of the saver's own, which ends with a code from 2 to 6 when
    // something fails.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
    // Joins what was read while waiting with the reports written between then and the kill.
    // Without those last lines the final total would be taken too low.
    std::istringstream reports(reported + readAll(out));
    ::close(out);

    // The child reports consecutive totals starting after the one the store held.
    int last = saved;
    for (int total; reports >> total;) {
      ASSERT_EQ(total, last + 1);
      last = total;
    }
    if (last > saved) ++roundsWithSaves;

    LogCapture log;
    SqliteSettingsStore store(path);
    ASSERT_TRUE(store.persistent());
    int total = store.getInt("total", 0);
    // With 17 as the last report the file may hold 17, or 18 if the kill fell between the commit
    // and its report. 16 would mean that a reported save was lost, and 19 that a report was
    // skipped.
    EXPECT_TRUE(total == last || total == last + 1)
        << "opened with " << total << ", last reported " << last;
    // All keys of one save arrive together.
    if (total > 0) {
      EXPECT_EQ(store.getString("total_text"), std::to_string(total));
      EXPECT_EQ(store.getInt("ukupnometkova"), total * 2);
    }
    // Opening after a kill must be silent: a save cut off halfway is no broken file and must not
    // be set aside as one.
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(hasBrokenCopy(folder));
    // Takes the total from the file and not the last report. If 17 was reported but 18 was saved,
    // the next child begins with 19.
    saved = total;
  }
  // Without saves under way the kills would prove nothing.
  EXPECT_GE(roundsWithSaves, 10);
}

}  // namespace
}  // namespace gunsim
