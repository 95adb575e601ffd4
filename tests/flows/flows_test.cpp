// [game] A player's ways through the game, as the real program runs them headless and traces
// them: the main flow's screens, a pistol fired three times, a revolver loaded, fired and
// emptied, and the classic front end from its title to a revolver and back.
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

// flags: more of the program's flags, as `--scene Classic`.
ScriptRun runScript(const std::string& script, const std::string& flags = "") {
  fs::path dir =
      fs::temp_directory_path() / ("gunsim-flow-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::string cmd = std::string(GUNSIM_PROGRAM) + " --headless --seed 3 --content " +
                    GUNSIM_CONTENT_DIR + " --data-dir " + (dir / "data").string() + " " + flags +
                    " --script " + GUNSIM_FLOWS_DIR + "/" + script + " --trace " +
                    (dir / "trace.jsonl").string() + " >/dev/null 2>" + (dir / "err").string();
  ScriptRun run;
  int raw = std::system(cmd.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) run.trace.push_back(line);
  fs::remove_all(dir);
  return run;
}

// The values of one field of the trace lines that hold `piece`, in order.
std::vector<std::string> values(const ScriptRun& run, const std::string& piece,
                                const std::string& field) {
  const std::regex value("\"" + field + "\":\"?([^\",}]*)");
  std::vector<std::string> out;
  for (const std::string& line : run.trace) {
    std::smatch m;
    if (line.find(piece) != std::string::npos && std::regex_search(line, m, value))
      out.push_back(m[1]);
  }
  return out;
}

size_t count(const ScriptRun& run, const std::string& piece) {
  return values(run, piece, "f").size();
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

// Vibration and the flashlight on: each of the three shots fires the flash, then vibrates, in the
// same frame; the total of three is stored on the way back.
TEST(PistolFlow, ThreeShotsFlashVibrateAndAreCounted) {
  ScriptRun run = runScript("pistol_flow.script");
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> flashes = values(run, R"("method":"Flash")", "f");
  std::vector<std::string> vibrations = values(run, R"("method":"Vibrate")", "f");
  EXPECT_EQ(flashes.size(), 3u);
  EXPECT_EQ(vibrations, flashes) << "each shot vibrates in the frame of its flash";
  EXPECT_EQ(count(run, R"("ev":"store","key":"ukupnometkova","value":3)"), 3u)
      << "stored by each loading run on the way back";
  EXPECT_EQ(values(run, R"("name":"_gplay.ukupnometkova")", "value"),
            (std::vector<std::string>{"3"}));
}

// Three loaded, three live shots with a flash each, a click on the empty chamber, the three cases
// ejected; the counter follows every step.
TEST(RevolverFlow, LoadThreeFireFourEject) {
  ScriptRun run = runScript("revolver_flow.script");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(values(run, R"("obj":"Counter")", "text"),
            (std::vector<std::string>{"0/6", "1/6", "2/6", "3/6", "2/6", "1/6", "0/6"}));
  EXPECT_EQ(count(run, R"("method":"Flash")"), 3u);
  EXPECT_EQ(count(run, R"("obj":"Pucanj")"), 3u);
  EXPECT_EQ(count(run, R"("obj":"CorakPrazni")"), 1u) << "the fourth pull clicks";
  EXPECT_EQ(count(run, R"("obj":"Prazni")"), 3u) << "one case drops per fired chamber";
  EXPECT_EQ(values(run, R"("name":"_gplay.ukupnometkova")", "value"),
            (std::vector<std::string>{"3"}));
}

// The classic flow on its own: each screen change destroys the old screen and builds the new
// one in the order of its table, every wheel build asks for one advertisement, and the revolver
// two steps on from the first choice fires by the classic flashlight setting.
TEST(ClassicFlow, TitleWheelRevolverAndBackTracedInOrder) {
  ScriptRun run = runScript("classic_flow.script", "--scene Classic");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> chosen = values(run, R"("name":"thegame.sceneInt")", "value");
  ASSERT_EQ(chosen.size(), 2u);
  auto next = [](int k) { return k >= 10 ? 1 : k + 1; };
  EXPECT_EQ(std::stoi(chosen[1]), next(next(std::stoi(chosen[0])))) << "two steps on";
  const std::vector<std::string> seen = screens(run);
  ASSERT_EQ(seen.size(), 14u);
  const char* const revolvers[] = {"Taurus Raging",  "Sturm Ruger", "S&W_M36", "S&W_M29",
                                   "S&W_M10",        "S&W629",      "S&W_500", "colt1850",
                                   "Magnum Colt 45", "M60Nambu"};
  const std::string gun = "+" + std::string(revolvers[std::stoi(chosen[1]) - 1]) + "(Clone)";
  EXPECT_EQ(seen, (std::vector<std::string>{"+StartMenu(Clone)", "-StartMenu(Clone)",
                                            "+Menu(Clone)", "-Menu(Clone)", "+GunHolder(Clone)",
                                            gun, "+Settings(Clone)", "-Settings(Clone)",
                                            "+HelpMe(Clone)", "-HelpMe(Clone)", "-GunHolder(Clone)",
                                            "+Menu(Clone)", "-Menu(Clone)", "+StartMenu(Clone)"}));
  EXPECT_EQ(count(run, R"("method":"Zazoriz_Reklame")"), 2u) << "one per wheel build";
  EXPECT_EQ(count(run, R"("method":"Flash")"), 2u) << "the classic flashlight setting";
  EXPECT_EQ(count(run, R"("obj":"Pucanj")"), 2u);
  EXPECT_EQ(count(run, R"("obj":"CorakPrazni")"), 1u) << "the third pull clicks";
  EXPECT_EQ(count(run, R"("obj":"Prazni")"), 2u) << "two cases dropped";
  EXPECT_EQ(count(run, R"("level":"error")"), 0u);
  EXPECT_EQ(values(run, R"("name":"thegame.menuInt")", "value"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(values(run, R"("name":"_gplay.ukupnometkova")", "value"),
            (std::vector<std::string>{"2"}));
}

}  // namespace
