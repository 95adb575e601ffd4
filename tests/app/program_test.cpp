// [app] The gunsim program as a user runs it: flags, scripts and traces, headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// What one run left behind: its exit code and all it wrote. status is -1 when system() reports no
// normal exit, a value no expected status equals.
struct Outcome {
  int status;
  std::string out, err;
};

class Program : public ::testing::Test {
 protected:
  Program() {
    // The random suffix keeps test processes that run side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("gunsim-app-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "content");
  }
  ~Program() override { fs::remove_all(dir); }

  // A file that cannot be opened reads as an empty string, so a missing output shows up as a
  // failed match and not as an exception.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the program with the arguments (shell words), without a display, in the folder given
  // (the test's own when empty).
  // Standard output goes to `out` (a file of the test's folder unless told otherwise).
  Outcome run(const std::string& args, const fs::path& cwd = {}, fs::path out = {}) {
    if (out.empty()) out = dir / "out";
    std::string cmd =
        "cd " + (cwd.empty() ? dir : cwd).string() + " && umask " + umask +
        " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + (dir / "xdg").string() + " " +
        std::string(GUNSIM_PROGRAM) + " " + args + " >" + out.string() + " 2>" +
        (dir / "err").string();
    int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
  }

  // The flags for a run on the test's own content and data instead of the real ones.
  std::string common() const {
    return "--content " + (dir / "content").string() + " --data-dir " + (dir / "data").string();
  }

  // The parent folder must exist already: the stream does not create it and its failure is not
  // reported here.
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }

  fs::path dir;
  std::string umask = "022";  // the shell's, for the program
};

// Each bad flag is given alone. "800" fails on the WxH shape, while "800xabc" has the shape and
// fails on its second number, so the two size cases reach different messages.
TEST_F(Program, BadFlagsExitWithStatusTwoAndSayWhy) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--bogus", "unknown flag --bogus"},
      {"--frames", "--frames needs a value"},
      {"--frames -3", "--frames wants a whole number"},
      {"--size 800", "--size wants WxH"},
      {"--size 800xabc", "--size wants a whole number"},
      {"--seed x1", "--seed wants a whole number"},
      {"--scene", "--scene needs a value"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

// run() has removed the display variables and --headless is left out, so the program has to stop
// and name the flag that would help.
TEST_F(Program, WithoutADisplayItNamesHeadless) {
  Outcome r = run(common() + " --frames 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(Program, BadContentStopsBeforeAnyWindowWithFileAndLine) {
  // The scenes folder does not exist yet, so the file is written one level up and then moved. Its
  // list is never closed, which makes it invalid YAML.
  write("content/broken.yaml", "scene: [unclosed\n");
  fs::create_directories(dir / "content" / "scenes");
  fs::rename(dir / "content" / "broken.yaml", dir / "content" / "scenes" / "broken.yaml");
  Outcome r = run(common() + " --headless --frames 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("broken.yaml:"), std::string::npos) << r.err;
}

// What used to abort (an exception out of main) or crash a release build (a tree dropped with its
// components still listed, when its art failed) ends with status 2 and the file, before a frame.
TEST_F(Program, HostileContentEndsWithStatusTwoAndTheFile) {
  const std::string scene =
      "scene: S\nbuildIndex: 0\nobjects:\n  - name: Pic\n    components:\n"
      "      - SpriteRenderer: {sprite: art/a.png}\n";
  // A PNG header of 4x4 followed by bytes that are no picture.
  const std::string brokenPng =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24) +
      std::string(40, '\xff');
  // Each case is a set of files, path under content to bytes, and the message they must cause.
  // 1e999 lies beyond the range of a double, whose largest value is about 1.8e308.
  struct Case {
    std::map<std::string, std::string> files;
    const char* message;
  } cases[] = {
      {{{"sounds/s.yaml", "gain: 1e999\nparts: [{wave: sine}]\n"}},
       "content/sounds/s.yaml:1: number 1e999 is out of range"},
      {{{"sounds/s.yaml", "parts: [{wave: sine, beat: 0.1, notes: [C99999999999]}]\n"}},
       "content/sounds/s.yaml:1: bad note C99999999999"},
      {{{"scenes/S.yaml", scene}, {"art/a.png", brokenPng}},
       "content/scenes/S.yaml:6: cannot read image art/a.png"},
  };
  for (const Case& c : cases) {
    // Without this the files of an earlier case would still be there and could cause the error
    // instead.
    fs::remove_all(dir / "content");
    for (auto& [file, text] : c.files) {
      fs::create_directories((dir / "content" / file).parent_path());
      // Binary mode keeps the line-end bytes of the PNG header as they are on every platform.
      std::ofstream(dir / "content" / file, std::ios::binary) << text;
    }
    Outcome r = run(common() + " --headless --frames 3");
    EXPECT_EQ(r.status, 2) << c.message << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// SIGTERM and SIGINT end the program at once and cleanly, whatever it is doing: rasterizing a
// drawing that would take seconds, or running frames without end.
TEST_F(Program, ASignalEndsTheRunCleanlyWhileItRasterizesOrPlays) {
  const std::string slowArt =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\"><path d=\"M0 0 "
      "L1000 1000 L0 1000 Z\" stroke=\"black\" fill=\"none\" stroke-dasharray=\"0.000001 "
      "0.000001\"/></svg>";
  const std::string scene =
      "scene: S\nbuildIndex: 0\nobjects:\n  - name: Pic\n    components:\n"
      "      - SpriteRenderer: {sprite: art/a.svg}\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* signal;
    int status;
    const char* message;  // on the console: only a clean end says it
  } cases[] = {
      {"rasterizing",
       {{"scenes/S.yaml", scene}, {"art/a.svg", slowArt}},
       "TERM",
       128 + SIGTERM,
       "content/scenes/S.yaml:6: rasterizing art/a.svg was stopped by signal 15"},
      {"playing",
       {{"scenes/S.yaml", "scene: S\nbuildIndex: 0\n"}},
       "INT",
       128 + SIGINT,
       "gunsim: ended by signal 2"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir / "content");
    fs::remove_all(dir / "data");
    for (auto& [file, text] : c.files) {
      fs::create_directories((dir / "content" / file).parent_path());
      std::ofstream(dir / "content" / file) << text;
    }
    // The shell starts it, signals it after a second and reports how it ended.
    const std::string cmd = "cd " + dir.string() + " && (" GUNSIM_PROGRAM " --headless " +
                            common() + " --frames 100000000 2>" + (dir / "err").string() +
                            " & pid=$!; sleep 1; start=$(date +%s%N); kill -" + c.signal +
                            " $pid; wait $pid; s=$?; echo $s $((($(date +%s%N) - start) / "
                            "1000000)) >" +
                            (dir / "out").string() + ")";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << c.name;
    int status = -1, milliseconds = -1;
    std::istringstream(slurp(dir / "out")) >> status >> milliseconds;
    const std::string err = slurp(dir / "err");
    EXPECT_EQ(status, c.status) << c.name << ": " << err;
    EXPECT_LT(milliseconds, 2000) << c.name;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
  }
}

TEST_F(Program, SceneStartsInTheNamedSceneAndAnUnknownOneStopsIt) {
  fs::create_directories(dir / "content" / "scenes");
  write("content/scenes/A.yaml", "scene: A\nbuildIndex: 0\n");
  write("content/scenes/B.yaml", "scene: B\nbuildIndex: 1\n");
  // The content is valid here, so only the unknown scene name can stop the run.
  Outcome r = run(common() + " --headless --frames 2 --scene Nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--scene Nowhere: the content has no scene of that name"), std::string::npos)
      << r.err;
  auto script = write("one.script", "frames 1\n");
  // A trace to "-" goes to standard output, so it is found in r.out. Scene A has the lower
  // buildIndex and must still not appear, not even before B.
  r = run(common() + " --headless --scene B --script " + script.string() + " --trace -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"j({"ev":"scene","name":"B")j"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(R"j({"ev":"scene","name":"A")j"), std::string::npos) << r.out;
}

TEST_F(Program, WithoutADataFolderEveryFileGoesUnderTheXdgDataHome) {
  // No --content either: the real content, whose art is rasterized and cached at load.
  const fs::path start = dir / "start";
  fs::create_directories(start);
  // Started in the empty folder with no --data-dir, so any file written relative to the working
  // folder would be seen there.
  Outcome r = run("--headless --frames 1", start);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(start)) << "files were left in the folder the program started in";
  const fs::path data = dir / "xdg" / "gunsim";
  EXPECT_FALSE(fs::is_empty(data / "cache"));
  EXPECT_TRUE(fs::exists(data / "settings.db"));
}

// A data folder that cannot be made (a file stands where it should go) is said once on the
// console; the game still plays the run, it only keeps nothing afterwards.
TEST_F(Program, ADataFolderThatCannotBeMadeIsSaidAndTheGamePlaysOn) {
  write("blocker", "a file, not a folder");
  write("content/scenes/S.yaml", "scene: S\nbuildIndex: 0\n");
  Outcome r = run("--headless --frames 30 --content " + (dir / "content").string() +
                  " --data-dir " + (dir / "blocker" / "data").string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("cannot be used; the game plays, but keeps nothing after this run"),
            std::string::npos)
      << r.err;
}

// Whatever the umask, the data folder and everything in it are the player's alone; links planted
// in place of its files (the settings store, a picture of the art cache) are set aside, and what
// they point at is never written.
TEST_F(Program, TheDataFolderIsPrivateAndPlantedLinksAreNotFollowed) {
  const fs::path data = dir / "data";
  const std::string args = "--headless --frames 1 --dev --data-dir " + data.string();
  umask = "000";
  Outcome r = run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  auto mode = [](const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(data), 0700u);
  EXPECT_EQ(mode(data / "cache"), 0700u);
  std::vector<fs::path> written;
  for (const auto& e : fs::recursive_directory_iterator(data))
    if (e.is_regular_file()) written.push_back(e.path());
  EXPECT_GT(written.size(), 10u);
  for (const fs::path& p : written) EXPECT_EQ(mode(p), 0600u) << p;

  fs::path picture;
  for (const auto& e : fs::directory_iterator(data / "cache")) picture = e.path();
  const fs::path victims[] = {dir / "victim-settings", dir / "victim-picture"};
  for (const fs::path& v : victims) std::ofstream(v) << "someone else's";
  fs::remove(data / "settings.db");
  fs::create_symlink(victims[0], data / "settings.db");
  fs::remove(picture);
  fs::create_symlink(victims[1], picture);
  r = run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const fs::path& v : victims) EXPECT_EQ(slurp(v), "someone else's") << v;
  for (const fs::path& p : {data / "settings.db", picture}) {
    EXPECT_FALSE(fs::is_symlink(p)) << p;
    EXPECT_TRUE(fs::is_symlink(p.string() + ".link")) << p;
  }
  EXPECT_NE(r.err.find("settings.db was a symbolic link"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(picture.string() + " is a symbolic link"), std::string::npos) << r.err;
}

// The console keeps to the program's own messages: a run to a first pistol prints none of the
// game's warnings (no banner server, the first gun's advertisement), which its trace still has;
// with --dev the console shows them too.
TEST_F(Program, TheGamesWarningsReachTheConsoleOnlyInADevelopmentRun) {
  auto script = write("first-gun.script",
                      "frames 110\nmessage Splash nastaviContinueIzAS go\nwait 1\n"
                      "tap @_startMenu.handgun\nwait 1\ntap HandgunMenu(Clone)\nwait 1.5\n");
  const std::string args = "--headless --seed 3 --data-dir " + (dir / "data").string() +
                           " --script " + script.string() + " --trace " + (dir / "trace").string();
  Outcome plain = run(args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "") << "nothing but the program's own messages";
  // Read before the second run, which is given the same trace path.
  EXPECT_NE(slurp(dir / "trace").find(R"("level":"warning","text":"Reklama First start")"),
            std::string::npos);
  // The arguments differ from the first run's only by --dev.
  Outcome dev = run(args + " --dev");
  ASSERT_EQ(dev.status, 0) << dev.err;
  EXPECT_NE(dev.err.find("[warning] Reklama First start"), std::string::npos) << dev.err;
}

// make install's work: gunsim and all its content under a prefix, and the installed program
// runs from any folder without being told where its content is.
TEST_F(Program, TheInstalledProgramHasItsContentAndRunsFromAnyFolder) {
  const fs::path prefix = dir / "prefix";
  // Copies from a build folder that must already be built; --install does not compile anything.
  const std::string install = std::string("cmake --install ") + GUNSIM_BUILD_DIR + " --prefix " +
                              prefix.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0);
  const fs::path content = prefix / "share" / "gunsim" / "content";
  size_t files = 0;
  // Goes from the source content to the installed one, so a file that was not installed is named.
  // Extra files under the prefix are not noticed.
  for (const auto& e : fs::recursive_directory_iterator(GUNSIM_CONTENT_DIR)) {
    if (!e.is_regular_file()) continue;
    ++files;
    EXPECT_TRUE(fs::exists(content / fs::relative(e.path(), GUNSIM_CONTENT_DIR))) << e.path();
  }
  // Keeps the loop from passing on an empty or wrong content folder, where it would compare
  // nothing.
  EXPECT_GT(files, 100u);
  const fs::path start = dir / "elsewhere";
  fs::create_directories(start);
  // Built by hand because run() starts the program of the build folder; here it must be the
  // installed one, with no --content.
  const std::string cmd = "cd " + start.string() + " && " + (prefix / "bin" / "gunsim").string() +
                          " --headless --frames 1 --data-dir " + (dir / "data").string() +
                          " >/dev/null 2>" + (dir / "err").string();
  const int raw = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << slurp(dir / "err");
  EXPECT_TRUE(fs::is_empty(start));
}

TEST_F(Program, BadScriptLineStopsWithItsNumber) {
  auto script = write("bad.script", "frames 1\n# ok so far\nfly away\n");
  Outcome r = run(common() + " --headless --script " + script.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.script:3: unknown command fly"), std::string::npos) << r.err;

  // This line is well formed; it fails only when it runs and looks for the object.
  script = write("missing.script", "frames 2\ntap NoSuchThing\n");
  r = run(common() + " --headless --script " + script.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.script:2: no active object NoSuchThing"), std::string::npos)
      << r.err;
}

// What a run was asked to write must be written whole, or the run fails saying so; a path never
// makes folders.
TEST_F(Program, OutputsThatCannotBeWrittenFailTheRun) {
  const fs::path missing = dir / "no-such-folder";
  struct Case {
    const char* name;
    std::string script;  // empty: no script
    std::string args;
    fs::path out;  // standard output, when not the test's file
    int status;
    std::string message;
  } cases[] = {
      {"a wait beyond the frame counter",
       "frames 1\nwait 9e9\n",
       "",
       {},
       2,
       "run.script:2: more than 100000000 frames for wait"},
      {"a script screenshot into a missing folder",
       "frames 1\nscreenshot " + (missing / "x.png").string() + "\n",
       "",
       {},
       2,
       "run.script:2: cannot save screenshot " + (missing / "x.png").string()},
      {"a script screenshot on a full disk",
       "frames 1\nscreenshot /dev/full\n",
       "",
       {},
       2,
       "run.script:2: cannot save screenshot /dev/full"},
      {"the end's screenshot on a full disk",
       "",
       "--frames 2 --screenshot /dev/full",
       {},
       1,
       "screenshot /dev/full cannot be saved"},
      {"the end's screenshot into a missing folder",
       "",
       "--frames 2 --screenshot " + (missing / "x.png").string(),
       {},
       1,
       "there is no folder " + missing.string()},
      {"a trace on a full disk",
       "",
       "--frames 2 --trace /dev/full",
       {},
       1,
       "writing the trace /dev/full failed"},
      {"a trace to a full standard output", "", "--frames 2 --trace -", "/dev/full", 1,
       "writing to the standard output failed"},
  };
  for (const Case& c : cases) {
    std::string args = "--headless " + common() + " " + c.args;
    if (!c.script.empty()) args += " --script " + write("run.script", c.script).string();
    Outcome r = run(args, {}, c.out);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(missing)) << c.name;
  }
}

TEST_F(Program, HeadlessScriptTracesAndSavesAScreenshot) {
  auto script = write("ok.script",
                      "frames 3\n"
                      "state Time.timeScale\n"
                      "screenshot " +
                          (dir / "mid.png").string() +
                          "\n"
                          "wait 0.5\n"
                          "state Time.fixedDeltaTime\n");
  Outcome r = run(common() + " --headless --size 320x200 --seed 4 --script " + script.string() +
                  " --trace - --screenshot " + (dir / "end.png").string());
  ASSERT_EQ(r.status, 0) << r.err;
  // Three frames have run, hence f 3. The comma after the number belongs to the match, so 30 would
  // not pass for 3.
  EXPECT_NE(r.out.find(R"j({"ev":"state","name":"Time.timeScale","value":1,"f":3,)j"),
            std::string::npos)
      << r.out;
  // At 60 frames a second "wait 0.5" adds 30 frames to the first 3, giving 33; the screenshot
  // between them adds none.
  EXPECT_NE(r.out.find(R"j({"ev":"state","name":"Time.fixedDeltaTime","value":0.02,"f":33,)j"),
            std::string::npos)
      << r.out;
  // The size only shows that a picture was written, not what is in it.
  EXPECT_TRUE(fs::file_size(dir / "mid.png") > 100);
  EXPECT_TRUE(fs::file_size(dir / "end.png") > 100);
}

}  // namespace
