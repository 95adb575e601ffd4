/*
 * Checks DiskFiles, prepareDataFolder and defaultDataFolder on real temporary folders. The tests
 * write through the class and then look at the disk directly, by listing folders, reading modes
 * and using lstat, so that leftovers, loose permissions and followed links show up. Some of them
 * change the umask or environment variables, which belong to the whole process, and put them back
 * for the tests that follow.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/files/DiskFiles.h"
#include "tests/platform/PlatformTestSupport.h"

namespace gunsim {
namespace {

using test::LogCapture;
using test::TempFolder;

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Keeps the permission bits and drops the file type. It follows links, so it reports the target's
// mode.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(PlatformFiles, WritesReadsAndRemovesInsideItsFolder) {
  TempFolder folder;
  DiskFiles files(folder.path());
  EXPECT_EQ(files.folder(), folder.path());
  EXPECT_FALSE(files.exists("Com1.png"));
  EXPECT_EQ(files.read("Com1.png"), std::nullopt);

  ASSERT_TRUE(files.write("Com1.png", bytesOf("first, longer content")));
  // Shorter than the first content, so a write that failed to cut the old bytes off would leave a
  // visible tail.
  ASSERT_TRUE(files.write("Com1.png", bytesOf("second")));
  ASSERT_TRUE(files.write("empty", {}));
  EXPECT_TRUE(files.exists("Com1.png"));
  EXPECT_EQ(files.read("Com1.png"), bytesOf("second"));
  // An empty file reads as an empty vector, distinct from the nullopt of a missing one.
  EXPECT_EQ(files.read("empty"), std::vector<uint8_t>{});
  // No temporary is left behind.
  EXPECT_EQ(folder.list(), (std::vector<std::string>{"Com1.png", "empty"}));

  EXPECT_TRUE(files.remove("Com1.png"));
  EXPECT_FALSE(files.exists("Com1.png"));
  EXPECT_FALSE(files.remove("Com1.png"));
  EXPECT_EQ(folder.list(), (std::vector<std::string>{"empty"}));
}

TEST(PlatformFiles, AWriteReplacesTheFileWholeInsteadOfRewritingIt) {
  TempFolder folder;
  DiskFiles files(folder.path());
  ASSERT_TRUE(files.write("Com1.png", bytesOf("old picture")));
  // A reader that opened the old file keeps reading the old bytes: the new content went into
  // another file that took its name.
  int reader = ::open((folder / "Com1.png").c_str(), O_RDONLY);
  // The descriptor stays tied to the old file even after its name points to another, which is what
  // the read below relies on.
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(files.write("Com1.png", bytesOf("new")));
  char buffer[64] = {};
  ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "old picture");
  EXPECT_EQ(files.read("Com1.png"), bytesOf("new"));
}

TEST(PlatformFiles, NamesThatAreNotPlainFileNamesAreRefused) {
  TempFolder outer;
  std::filesystem::create_directory(outer / "data");
  test::writeFile(outer / "secret", "outside");
  DiskFiles files(outer / "data");
  // Even "a..b" is refused, though it has no separator. The last name is built with its length, 4
  // + 1 + 4 = 9, to keep the zero byte; a C call would stop there and see just "Com1".
  const std::string names[] = {"",         "..",          ".",    "../secret",
                               "sub/file", "/etc/passwd", "a..b", std::string("Com1\0.png", 9)};
  for (const auto& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    LogCapture log;
    EXPECT_FALSE(files.write(name, bytesOf("x")));
    EXPECT_EQ(files.read(name), std::nullopt);
    EXPECT_FALSE(files.exists(name));
    EXPECT_FALSE(files.remove(name));
    // One warning for each of the four calls, so no refusal is silent.
    EXPECT_EQ(log.warnings().size(), 4u);
  }
  EXPECT_EQ(test::readFile(outer / "secret"), "outside");
  EXPECT_TRUE(TempFolder::empty(outer / "data"));
}

TEST(PlatformFiles, TheFolderAndItsMissingParentsAreTheOwnersOnly) {
  // The modes must not depend on the umask. With 0277 a plain mkdir of 0700 would give 0500, which
  // the owner cannot write in; with 0 nothing is masked, so the code itself must ask for tight
  // modes.
  for (mode_t mask : {mode_t{022}, mode_t{0}, mode_t{0277}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    TempFolder outer;
    mode_t old = ::umask(mask);
    DiskFiles files(outer / "a/b/gunsim/");
    bool wrote = files.write("Com1.png", bytesOf("x"));
    ::umask(old);
    // The trailing slash given above is dropped from the reported folder.
    EXPECT_EQ(files.folder(), outer / "a/b/gunsim");
    EXPECT_TRUE(wrote);
    for (const char* sub : {"a", "a/b", "a/b/gunsim"}) EXPECT_EQ(modeOf(outer / sub), 0700u) << sub;
    // Checks the group and other bits alone, leaving the owner's bits open since the umask may
    // affect them.
    EXPECT_EQ(modeOf(outer / "a/b/gunsim/Com1.png") & 077, 0u);
  }
}

// Another local user who can plant links in the data folder must not get the game to write, or
// read, through them: a link in place of a file is moved aside, the rest is the owner's only.
TEST(PlatformFiles, TheDataFolderIsMadePrivateAndLinksInItAreMovedAside) {
  TempFolder outer;
  test::writeFile(outer / "victim", "someone else's");
  const std::string data = outer / "data";
  ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
  ASSERT_EQ(::symlink((outer / "victim").c_str(), (data + "/settings.db").c_str()), 0);
  test::writeFile(data + "/leaderboard.sqlite", "scores");
  ::chmod((data + "/leaderboard.sqlite").c_str(), 0644);
  ASSERT_EQ(::mkdir((data + "/files").c_str(), 0700), 0);
  ASSERT_EQ(::symlink((outer / "victim").c_str(), (data + "/files/Com1.png").c_str()), 0);

  LogCapture log;
  mode_t old = ::umask(0);
  // No analytics.jsonl exists here, and a missing name must not make the preparation fail.
  ASSERT_TRUE(prepareDataFolder(data, {"settings.db", "leaderboard.sqlite", "analytics.jsonl"}));
  ASSERT_TRUE(prepareDataFolder(outer / "new/gunsim", {"settings.db"}));
  DiskFiles files(data + "/files");
  EXPECT_EQ(files.read("Com1.png"), std::nullopt) << "a planted link is not read through";
  EXPECT_FALSE(files.exists("Com1.png"));
  // Writing replaces the link under that name with a regular file; the victim's content is checked
  // below.
  EXPECT_TRUE(files.write("Com1.png", bytesOf("ours")));
  ::umask(old);

  struct stat st {};
  // Uses lstat to look at the entry itself, since stat would follow a link to its target.
  EXPECT_NE(::lstat((data + "/settings.db").c_str(), &st), 0) << "the link is gone from its place";
  ASSERT_EQ(::lstat((data + "/settings.db.link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // Only the link that was moved aside is reported; reading the linked Com1.png gives nullopt
  // without a warning.
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("settings.db was a symbolic link"), std::string::npos);
  EXPECT_EQ(test::readFile(outer / "victim"), "someone else's");
  EXPECT_EQ(test::readFile(data + "/files/Com1.png"), "ours");
  struct Mode {
    std::string path;
    mode_t mode;
  } modes[] = {{data, 0700},
               {data + "/leaderboard.sqlite", 0600},
               {data + "/files/Com1.png", 0600},
               {outer / "new", 0700},
               {outer / "new/gunsim", 0700}};
  for (const Mode& m : modes) EXPECT_EQ(modeOf(m.path), m.mode) << m.path;
}

// Sets an environment variable for one scope, or unsets it when value is null, and restores the
// earlier state at the end. The name is kept as a pointer, so it must outlive the object, as a
// literal does.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, because setenv may invalidate what getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  // Empty when the variable was not set, which differs from set to an empty string: the first is
  // unset again, the second restored.
  std::optional<std::string> old_;
};

TEST(PlatformFiles, TheDefaultFolderFollowsTheXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // An XDG_DATA_HOME that is unset, empty or relative falls back to .local/share under HOME. A
  // trailing slash on either variable must not double up in the result.
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/gunsim"},
      {"/data/me/", "/home/me", "/data/me/gunsim"},
      {nullptr, "/home/me", "/home/me/.local/share/gunsim"},
      {"", "/home/me", "/home/me/.local/share/gunsim"},
      {"relative/path", "/home/me/", "/home/me/.local/share/gunsim"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultDataFolder(), c.folder);
  }
}

}  // namespace
}  // namespace gunsim
