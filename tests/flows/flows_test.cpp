// [game] A player's ways through the game, as the real program runs them headless and traces
// them: the main flow's screens, a pistol fired three times, a revolver loaded, fired and
// emptied, the banners with the sample banner set served, the classic front end from its title
// to a revolver and back, and its shooting range.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;

struct ScriptRun {
  int status = -1;
  std::vector<std::string> trace;
};

// Runs the program on the script (a file of this folder, or an absolute path); a run may name
// its content and its data folder (kept, so that a second run finds what the first left), and
// more of the program's flags.
ScriptRun runScript(const std::string& script, const std::string& content = GUNSIM_CONTENT_DIR,
                    const fs::path& data = {}, const std::string& flags = "") {
  fs::path dir =
      fs::temp_directory_path() / ("gunsim-flow-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::string cmd =
      std::string(GUNSIM_PROGRAM) + " --headless --seed 3 --content " + content + " --data-dir " +
      (data.empty() ? dir / "data" : data).string() + " " + flags + " --script " +
      (script.front() == '/' ? script : GUNSIM_FLOWS_DIR + std::string("/") + script) +
      " --trace " + (dir / "trace.jsonl").string() + " >/dev/null 2>" + (dir / "err").string();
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
  EXPECT_EQ(count(run, R"("ev":"store","key":"ukupnometkova","value":3)"), 4u)
      << "stored by each loading run on the way back, and at the end";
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

// A script written for one run.
std::string scriptFile(const std::string& name, const std::string& text) {
  const fs::path file =
      fs::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}()) + ".script");
  std::ofstream(file) << text;
  return file.string();
}

// Every handgun as a player first meets it: open it, put the magazine in, take the safety off,
// rack, fire three, take the magazine out, go back; the simple pistol, which has none of those
// controls, by touching its parts. No error line in any run's trace.
TEST(HandgunFlow, EveryHandgunFromTheMenuToThreeShotsAndBack) {
  const std::string toMenu =
      "frames 110\nmessage Splash nastaviContinueIzAS go\nwait 1\n"
      "tap @_startMenu.handgun\nwait 1\n";
  const std::string learn = scriptFile("start-gun", toMenu + "state _gameControl.gunNum\n");
  const auto start = values(runScript(learn), R"("name":"_gameControl.gunNum")", "value");
  fs::remove(learn);
  ASSERT_EQ(start.size(), 1u);
  const std::string pistol =
      "tap magInBtn\nwait 0.5\ntap safetyBtn\nwait 0.3\ntap rackBtn\nwait 0.6\n"
      "tap fireBtn\nwait 0.4\ntap fireBtn\nwait 0.4\ntap fireBtn\nwait 0.6\n"
      "tap magOutBtn\nwait 0.5\nstate Control.brojmetkova\n";
  const std::string simple =
      "tap kocnica\nwait 0.3\ntap repetir\nwait 0.3\ntap repetir\nwait 0.3\n"
      "tap okidac\nwait 0.5\ntap okidac\nwait 0.5\ntap okidac\nwait 0.6\n"
      "state Kontroler.brojmetkova\n";
  for (int gun = 1; gun <= 6; ++gun) {
    SCOPED_TRACE("handgun " + std::to_string(gun));
    std::string text = toMenu;
    for (int step = std::stoi(start[0]); step != gun; step = step % 6 + 1)
      text += "invoke _gunMenu.gunPlus\nwait 0.4\n";
    text += "tap HandgunMenu(Clone)\nwait 1.5\n" + (gun == 6 ? simple : pistol) +
            "key back\nwait 1\nstate _gplay.ukupnometkova\nstate _gameControl.menuInt\n";
    const std::string file = scriptFile("handgun-" + std::to_string(gun), text);
    ScriptRun run = runScript(file);
    fs::remove(file);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(count(run, "\"ev\":\"spawn\",\"name\":\"" + std::to_string(gun) + "(Clone)\""), 1u);
    for (const std::string& line : run.trace)
      EXPECT_EQ(line.find(R"("level":"error")"), std::string::npos) << line;
    if (gun == 6) {
      EXPECT_EQ(values(run, R"("name":"Kontroler.brojmetkova")", "value"),
                (std::vector<std::string>{"1035"}))
          << "a live cartridge thrown out by the slide, three shots";
    } else {
      EXPECT_EQ(values(run, R"("name":"Control.brojmetkova")", "value"),
                (std::vector<std::string>{"1"}))
          << "the magazine out leaves the chambered cartridge";
      EXPECT_EQ(values(run, R"("name":"_gplay.ukupnometkova")", "value"),
                (std::vector<std::string>{"3"}));
    }
    EXPECT_EQ(values(run, R"("name":"_gameControl.menuInt")", "value"),
              (std::vector<std::string>{"1"}))
        << "back in the handgun menu";
  }
}

// The classic flow on its own: each screen change destroys the old screen and builds the new
// one in the order of its table, every wheel build asks for one advertisement, and the revolver
// two steps on from the first choice fires by the classic flashlight setting.
TEST(ClassicFlow, TitleWheelRevolverAndBackTracedInOrder) {
  ScriptRun run = runScript("classic_flow.script", GUNSIM_CONTENT_DIR, {}, "--scene Classic");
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

// The range opened from the gun holder and left by its back button, each in the classic flow's
// order (the old screen destroyed, then the new one built), with a hole for each of three shots.
TEST(RangeFlow, FromTheHolderIntoTheRangeThreeShotsAndBack) {
  ScriptRun run = runScript("range_flow.script", GUNSIM_CONTENT_DIR, {}, "--scene Classic");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> seen = screens(run);
  ASSERT_EQ(seen.size(), 14u);
  const std::string gun = seen[5];
  EXPECT_EQ(seen, (std::vector<std::string>{"+StartMenu(Clone)", "-StartMenu(Clone)",
                                            "+Menu(Clone)", "-Menu(Clone)", "+GunHolder(Clone)",
                                            gun, "-GunHolder(Clone)", "+ShootingRange(Clone)",
                                            "+hole(Clone)", "+hole(Clone)", "+hole(Clone)",
                                            "-ShootingRange(Clone)", "+GunHolder(Clone)", gun}));
  EXPECT_EQ(
      count(run, R"x("text":"Mouse: (230, 180, 0) width:640 height: 720 regionHeight: 504")x"), 2u)
      << "the joystick's press, once for the overlay's layout and once for its repaint";
  EXPECT_EQ(count(run, R"x("obj":"ShootingRange(Clone)","pitch")x"), 3u) << "three shots heard";
  EXPECT_EQ(count(run, R"("level":"error")"), 0u);
  EXPECT_EQ(values(run, R"("name":"thegame.menuInt")", "value"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(values(run, R"("name":"thegame.loaded")", "value"), (std::vector<std::string>{"true"}));
}

// The content with its banner server moved to the address given.
fs::path contentServedBy(const std::string& server, const fs::path& into) {
  fs::create_directories(into);
  fs::copy(GUNSIM_CONTENT_DIR, into, fs::copy_options::recursive);
  for (const auto& entry : fs::recursive_directory_iterator(into)) {
    if (entry.path().extension() != ".yaml") continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (size_t at; (at = text.find("http://127.0.0.1:8642")) != std::string::npos;)
      text.replace(at, 21, server);
    std::ofstream(entry.path(), std::ios::trunc) << text;
  }
  return into;
}

// The sample banner set, served as `make banners` serves it.
std::map<std::string, gunsim::test::LocalHttpServer::Route> sampleBannerSet() {
  std::map<std::string, gunsim::test::LocalHttpServer::Route> routes;
  for (const auto& entry : fs::directory_iterator(GUNSIM_SAMPLE_BANNERS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    routes["/" + entry.path().filename().string()] = {
        .body =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
  }
  return routes;
}

// The first run fetches the list and the pictures (the menu's banner with a random query, the
// carousel without), caches three pictures and opens the store on a tap; the second, on the
// same day, shows the cache without asking the server for the carousel.
TEST(BannersFlow, TheSampleSetShowsRotatesOpensTheStoreAndIsCached) {
  gunsim::test::LocalHttpServer server(sampleBannerSet(), std::chrono::seconds(120));
  ASSERT_GT(server.port(), 0);
  const fs::path dir =
      fs::temp_directory_path() / ("gunsim-banners-" + std::to_string(std::random_device{}()));
  const std::string content = contentServedBy(server.url(""), dir / "content").string();
  const std::string files = server.url("/com.gunsimstudio.gunsim.wide.google");

  ScriptRun first = runScript("banners_flow.script", content, dir / "data");
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(values(first, R"("ev":"download","url":")" + files + "_", "error"),
            (std::vector<std::string>(6, "")))
      << "three pictures for the menu, three to cache";
  EXPECT_EQ(values(first, R"("key":"maxNu")", "value"),
            (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(count(first, R"("ev":"store","key":"Links","value":"id=com.gunsimstudio.rangeday")"),
            1u);
  EXPECT_EQ(values(first, R"("name":"BannerDownloader.bannerIndex")", "value"),
            (std::vector<std::string>{"1", "2"}))
      << "the second picture is up after the interval";
  EXPECT_EQ(values(first, R"("ev":"url")", "url"),
            (std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.gunsimstudio.rangeday"}));
  EXPECT_EQ(count(first, R"("args":["[ Baner0: com.gunsimstudio.rangeday ] "])"), 1u);
  const auto carouselAsks = [&] {
    size_t n = 0;
    for (const std::string& r : server.requests()) n += r.find('?') == std::string::npos;
    return n;
  };
  EXPECT_EQ(carouselAsks(), 4u);

  ScriptRun second = runScript("banners_flow.script", content, dir / "data");
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(count(second, R"("text":"IS UPDATED")"), 1u);
  EXPECT_EQ(carouselAsks(), 4u) << "the second run asks nothing for the carousel";
  const auto cached = values(second, R"("ev":"download","url":"file:)", "url");
  ASSERT_GE(cached.size(), 2u);
  EXPECT_NE(cached[0].find("/Com1.png"), std::string::npos);
  EXPECT_NE(cached[1].find("/Com2.png"), std::string::npos);
  EXPECT_EQ(values(second, R"("ev":"download","url":"file:)", "error"),
            std::vector<std::string>(cached.size(), ""));
  fs::remove_all(dir);
}

}  // namespace
