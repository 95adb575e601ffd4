// [game] A player's way through the main flow, as the real program runs it headless: the
// splash, the handgun menu, a gun, back twice to the main menu. The trace must show the screens
// built and torn down in the loader's order.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScriptRun {
  int status = -1;
  std::vector<std::string> trace;
};

ScriptRun runScript(const std::string& script) {
  fs::path dir =
      fs::temp_directory_path() / ("gunsim-flow-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::string cmd = std::string(GUNSIM_PROGRAM) + " --headless --seed 3 --content " +
                    GUNSIM_CONTENT_DIR + " --data-dir " + (dir / "data").string() + " --script " +
                    GUNSIM_FLOWS_DIR + "/" + script + " --trace " + (dir / "trace.jsonl").string() +
                    " >/dev/null 2>" + (dir / "err").string();
  ScriptRun run;
  int raw = std::system(cmd.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) run.trace.push_back(line);
  fs::remove_all(dir);
  return run;
}

// "+Name" for a spawn, "-Name" for a destroy, in trace order.
std::vector<std::string> screens(const ScriptRun& run) {
  static const std::regex event(R"re("ev":"(spawn|destroy)","name":"([^"]+)")re");
  std::vector<std::string> out;
  for (const std::string& line : run.trace) {
    std::smatch m;
    if (std::regex_search(line, m, event))
      out.push_back((m[1] == "spawn" ? "+" : "-") + m[2].str());
  }
  return out;
}

TEST(MainFlow, SplashToAGunAndBackToTheMainMenu) {
  ScriptRun run = runScript("main_flow.script");
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> seen = screens(run);
  ASSERT_EQ(seen.size(), 9u);
  const std::string gun = seen[4].substr(1);  // the gun the seed chose
  ASSERT_TRUE(std::regex_match(gun, std::regex(R"([1-6]\(Clone\))"))) << gun;
  EXPECT_EQ(seen, (std::vector<std::string>{"+Menu(Clone)", "-Menu(Clone)", "+HandgunMenu(Clone)",
                                            "-HandgunMenu(Clone)", "+" + gun, "-" + gun,
                                            "+HandgunMenu(Clone)", "-HandgunMenu(Clone)",
                                            "+Menu(Clone)"}));
  auto traced = [&](const std::string& piece) {
    return std::any_of(run.trace.begin(), run.trace.end(), [&](const std::string& line) {
      return line.find(piece) != std::string::npos;
    });
  };
  const std::string n = gun.substr(0, gun.find('('));
  EXPECT_TRUE(traced(R"("method":"callFlurry_single","args":["[ Handgun: )" + n + R"( ] "])"));
  EXPECT_TRUE(traced(R"("ev":"state","name":"_gameControl.menuInt","value":0)"));
}

}  // namespace
