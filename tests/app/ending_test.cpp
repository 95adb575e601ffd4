// [app] Every way a run of the program ends keeps the bullet total: the total stored before the
// run, plus the shots fired after the last menu change, is in the store afterwards. A second
// program on the same data folder plays but saves nothing over the first one's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sqlite/SqliteSettingsStore.h"

extern char** environ;

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// From the splash to a pistol ready to fire, then six shots: the last menu change comes before
// them. Then the total, as the run sees it, is traced.
const std::string kSixShots = [] {
  std::string s =
      "frames 110\nmessage Splash nastaviContinueIzAS go\nwait 1\ntap @_startMenu.handgun\n"
      "wait 1\ntap HandgunMenu(Clone)\nwait 1.5\ninvoke guicontrol.magazUp\nwait 0.6\n"
      "invoke guicontrol.KocnMod\nwait 0.4\ninvoke guicontrol.repetir\nwait 0.8\n";
  for (int shot = 0; shot < 6; ++shot)
    s += "invoke guicontrol.shot\nwait 0.1\ninvoke guicontrol.ShotUp\nwait 0.5\n";
  return s + "state _gplay.ukupnometkova\n";
}();

class Ending : public ::testing::Test {
 protected:
  Ending() {
    dir = fs::temp_directory_path() / ("gunsim-ending-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
  }
  ~Ending() override { fs::remove_all(dir); }

  std::string storePath() const { return (dir / "data" / SqliteSettingsStore::kFileName).string(); }

  void storeTotal(std::int64_t total) {
    SqliteSettingsStore store(storePath());
    store.setCount("ukupnometkova", total);
    store.save();
  }

  std::optional<std::int64_t> storedTotal() {
    SqliteSettingsStore store(storePath());
    return store.takeCount("ukupnometkova");
  }

  // Starts the program headless on the script, with more flags; its trace and its console go
  // to files of the test's folder.
  pid_t start(const std::string& script, const std::vector<std::string>& flags = {}) {
    std::ofstream(dir / "run.script") << script;
    // A trace of an earlier run must not pass for this one's.
    fs::remove(dir / "trace.jsonl");
    std::vector<std::string> args = {GUNSIM_PROGRAM, "--headless",
                                     "--seed",       "3",
                                     "--content",    GUNSIM_CONTENT_DIR,
                                     "--data-dir",   (dir / "data").string(),
                                     "--script",     (dir / "run.script").string(),
                                     "--trace",      (dir / "trace.jsonl").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string err = (dir / "err").string();
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, GUNSIM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Waits until the trace holds the text; false after 60 s.
  bool awaitTrace(const std::string& text) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read("trace.jsonl").find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  static int exitStatus(pid_t pid) {
    int raw = 0;
    if (::waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
  }

  fs::path dir;
};

constexpr const char* kTotalTraced = R"("name":"_gplay.ukupnometkova","value":106)";

TEST_F(Ending, EveryWayOfEndingStoresTheTotal) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> flags;
    int signal;  // sent once the total has been traced; 0 for none
    int status;
    std::int64_t total;
  };
  // The classic front end from its title to a revolver, two shots, back to the title, where the
  // back key quits the game.
  const std::string classicQuit =
      "frames 20\ntap playBtn\nwait 2\ntap wheelArea\nwait 1\ntap Latch\nwait 0.8\n"
      "tap Loader\nwait 1.3\ntap Loader\nwait 1.3\ntap Latch\nwait 0.8\ntap trigger\nwait 0.6\n"
      "tap trigger\nwait 0.6\ntap backBtn\nwait 1.6\nkey back\nwait 1\nframes 600\n";
  const Case cases[] = {
      {"the end of the script", kSixShots, {}, 0, 0, 106},
      {"the end of --frames after the script", kSixShots, {"--frames", "30"}, 0, 0, 106},
      {"SIGTERM", kSixShots + "wait 36000\n", {}, SIGTERM, 128 + SIGTERM, 106},
      {"SIGINT", kSixShots + "wait 36000\n", {}, SIGINT, 128 + SIGINT, 106},
      {"the game quits", classicQuit, {"--scene", "Classic"}, 0, 0, 102},
      {"an end on the splash, before the total is loaded", "frames 5\n", {}, 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    storeTotal(100);
    auto began = std::chrono::steady_clock::now();
    pid_t pid = start(c.script, c.flags);
    ASSERT_GT(pid, 0);
    if (c.signal) {
      EXPECT_TRUE(awaitTrace(kTotalTraced));
      ::kill(pid, c.signal);
    }
    EXPECT_EQ(exitStatus(pid), c.status) << read("err");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30))
        << "the run did not stop when it was told to";
    EXPECT_EQ(storedTotal(), c.total);
  }
}

// Another program holds the folder: this one says so, plays with the stored total and settings,
// and leaves the store as the other one keeps it.
TEST_F(Ending, ASecondProgramOnTheFolderPlaysAndSavesNothing) {
  storeTotal(100);
  const std::string lockPath = (dir / "data" / "gunsim.lock").string();
  int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const std::string pid = std::to_string(::getpid());
  ASSERT_EQ(::write(held, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
  const std::string before = read("data/settings.db");

  EXPECT_EQ(exitStatus(start(kSixShots)), 0) << read("err");
  EXPECT_NE(read("trace.jsonl").find(kTotalTraced), std::string::npos)
      << "the run did not start from the stored total";
  EXPECT_NE(read("err").find("another gunsim (process " + pid + ") is running on the data folder"),
            std::string::npos)
      << read("err");
  EXPECT_TRUE(read("data/settings.db") == before) << "the store was written";
  EXPECT_EQ(storedTotal(), 100);

  // Once the other program is gone, the next one saves again.
  ::close(held);
  EXPECT_EQ(exitStatus(start(kSixShots)), 0) << read("err");
  EXPECT_EQ(read("err").find("another gunsim"), std::string::npos) << read("err");
  EXPECT_EQ(storedTotal(), 106);
}

}  // namespace
}  // namespace gunsim
