// [app] The script runner and the tracer driving a small scene made in code.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/Script.h"
#include "app/script/Trace.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Button.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Downloads.h"
#include "engine/platform/NullPlatform.h"
#include "tests/support/Sim.h"

namespace gunsim {

// A trigger: pressing it plays its sound and tells the host; "shot" counts; "ask" logs what the
// host answers to "Ask".
class Trigger : public Behaviour {
 public:
  // One counter for the whole process: the fixture builds a new Trigger for its tests but leaves
  // this number as it stands. The trace test expects exactly 2 after its two shots, so another
  // test that shoots earlier in the same process would shift that value.
  static inline int shots = 0;
  Ref<Object> barrel;
  int rounds = 6;

  void press() {
    // The sound goes first and the host call second; the trace test expects its lines in this
    // order, both in frame 2.
    object().require<AudioSource>("AudioSource").play();
    world().host().call("Flash", {""});
  }
  void shot() { ++shots; }
  // The host's answer becomes part of the log text, which is how a script's host-answer line can
  // be checked in the trace: "yes please" comes out as "answer yes please".
  void ask() { Log::warning("answer " + world().host().call("Ask", {})); }
};

// Scripts reach the class through the strings given here, not through the C++ names. An
// unregistered name stops the run, as "Trigger has no message reload" shows below, so a renamed
// string must be renamed in the scripts too.
GUNSIM_REGISTER(Trigger) {
  c.field("barrel", &Trigger::barrel).field("rounds", &Trigger::rounds);
  c.message("press", &Trigger::press).message("shot", &Trigger::shot).message("ask", &Trigger::ask);
  c.statik("shots", &Trigger::shots);
}

namespace {

// The name passed here becomes the prefix of error messages, so the expected texts below start
// with "test.script:" and a line number.
std::vector<ScriptCommand> parse(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in, "test.script");
}

class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    World& w = sim.world();
    addMainCamera(w, "cam");
    Object& trigger = w.createObject("Trigger");
    // The two objects stand well apart, at (2, -1) and (-3, 2), so that a tap on one does not land
    // on the other's collider.
    trigger.transform().setPosition({2, -1, 0});
    trigger.add<BoxCollider>();
    auto& audio = trigger.add<AudioSource>();
    audio.clip = std::make_shared<AudioClip>();
    // The clip is filled in memory, so playing it needs no sound file.
    audio.clip->samples.assign(4410, 0.1f);
    trigger.add<Button>().press = "press";
    Object& barrel = w.createObject("Barrel");
    barrel.transform().setPosition({-3, 2, 0});
    barrel.add<BoxCollider>();
    barrel.add<Button>().press = "shot";
    // The barrel has no Trigger of its own. Its button sends "shot" to the trigger object instead,
    // so tapping the barrel raises Trigger.shots.
    barrel.get<Button>()->target = &trigger;
    trigger.add<Trigger>().barrel = &barrel;
    hooks.host = &sim.host();
    // Values read by a script's state lines go through the same tracer as the world's events, so
    // both end up in one stream in the order they happened.
    hooks.state = [this](const std::string& name, const Value& v) { tracer.state(name, v); };
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(trace.str());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  // The order of these members matters: the tracer is built from the world, the stream and the
  // host, so sim and trace must come before it. Destruction runs the other way, and the tracer
  // goes while both still exist.
  Sim sim;
  std::ostringstream trace;
  Tracer tracer{sim.world(), trace, &sim.host()};
  ScriptRunner::Hooks hooks;
};

TEST_F(ScriptRun, TraceHoldsWhatTheScriptCausedInOrder) {
  ScriptRunner runner(sim.world(), hooks, "test.script");
  runner.run(
      parse("# a pull of the trigger, a shot by its bound control, and a question to the host\n"
            "frames 2\n"
            "tap Trigger\n"
            "invoke Trigger.shot\n"
            "tap @Trigger.barrel   # the barrel's button sends shot to the trigger too\n"
            "state Trigger.shots\n"
            "state Trigger.rounds\n"
            "host-answer Ask yes please\n"
            "message @Trigger ask\n"
            "state Time.timeScale\n"
            "tilt 0.5 0 -0.75\n"
            "state Input.acceleration\n"));
  // The wanted texts are prefixes that stop before the time. The comma after the frame number
  // keeps "f":2 from matching a frame such as 20. Frame 2 comes from the frames line, and the two
  // taps with the invoke between them bring it to 6. The shots value of 2 is one from the invoke
  // and one from the barrel's button; tapping the trigger itself adds none.
  const std::vector<std::string> want = {
      R"j({"ev":"sound","obj":"Trigger","pitch":1,"f":2,)j",
      R"j({"ev":"host","method":"Flash","args":[""],"f":2,)j",
      R"j({"ev":"state","name":"Trigger.shots","value":2,"f":6,)j",
      R"j({"ev":"state","name":"Trigger.rounds","value":6,"f":6,)j",
      R"j({"ev":"host","method":"Ask","args":[],"f":6,)j",
      R"j({"ev":"log","level":"warning","text":"answer yes please","f":6,)j",
      R"j({"ev":"state","name":"Time.timeScale","value":1,"f":6,)j",
      R"j({"ev":"state","name":"Input.acceleration","value":[0.5,0,-0.75],"f":6,)j",
  };
  auto got = lines();
  // This must be an ASSERT: the loop below indexes got by the size of want, and a shorter trace
  // would be read past its end.
  ASSERT_EQ(got.size(), want.size()) << trace.str();
  for (size_t i = 0; i < want.size(); ++i) {
    // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
    // test.
    EXPECT_EQ(got[i].rfind(want[i], 0), 0u) << got[i];
    EXPECT_EQ(got[i].back(), '}');
  }
  // Two frames at 60 a second make 2 / 60 = 0.0333 seconds.
  EXPECT_NE(got[0].find("\"t\":0.0333"), std::string::npos) << got[0];
}

TEST_F(ScriptRun, WaitStepsSecondsOfFixedFrames) {
  ScriptRunner runner(sim.world(), hooks, "test.script");
  struct Case {
    const char* line;
    // Seconds turn into frames at 60 a second: 0.5 gives 30. A wait of 0.01 is 0.6 of a frame and
    // still runs one, while a wait of 0 runs none.
    long frames;
  } cases[] = {{"wait 0.5", 30}, {"wait 1", 60}, {"wait 0.01", 1}, {"frames 7", 7}, {"wait 0", 0}};
  for (const Case& c : cases) {
    long before = sim.world().time().frameCount;
    runner.run(parse(c.line));
    EXPECT_EQ(sim.world().time().frameCount - before, c.frames) << c.line;
  }
}

// Downloads that finish after a number of polls (frames), or never.
class SlowDownloads final : public Downloads {
 public:
  explicit SlowDownloads(int polls) : polls_(polls) {}
  std::shared_ptr<Download> fetchText(const std::string& url) override {
    auto d = std::make_shared<Download>(url);
    pending_.push_back(d);
    return d;
  }
  std::shared_ptr<Download> fetchImage(const std::string& url) override { return fetchText(url); }
  void poll() override {
    // A negative count never finishes. Otherwise the count drops before the test, so with 5 the
    // first four polls return here and the fifth finishes what is pending. The count runs from
    // construction, not from the fetch.
    if (polls_ < 0 || --polls_ > 0) return;
    for (auto& d : pending_) d->finish("done", nullptr);
    // Emptying the list brings inFlight() to 0. The test can still ask its download whether it is
    // done, because it shares ownership of it.
    pending_.clear();
  }
  size_t inFlight() const override { return pending_.size(); }

 private:
  int polls_;
  std::vector<std::shared_ptr<Download>> pending_;
};

TEST_F(ScriptRun, SettleRunsFramesWhileADownloadIsInFlight) {
  struct Case {
    const char* line;
    int polls;  // until the download is done; -1 never
    // Both bounds are inclusive. The endless download with a limit of 0.2 seconds should stop near
    // 0.2 * 60 = 12 frames, and 13 leaves room for one more.
    long minFrames, maxFrames;
  } cases[] = {
      {"settle", 5, 5, 5},
      {"settle 30", 1, 1, 1},
      // A download that never ends: the limit holds, at the step's pace (0.2 s, 12 frames).
      {"settle 0.2", -1, 1, 13},
      {"settle 0", -1, 0, 0},
  };
  NullDownloads idle;
  for (const Case& c : cases) {
    SlowDownloads downloads(c.polls);
    sim.world().services().downloads = &downloads;
    ScriptRunner runner(sim.world(), hooks, "test.script");
    // The fetch starts before the script runs, so settle finds one download in flight from its
    // first check. SlowDownloads just records the address and contacts no server.
    auto download = sim.world().downloads().fetchText("http://127.0.0.1/list.txt");
    const long before = sim.world().time().frameCount;
    runner.run(parse(c.line));
    const long ran = sim.world().time().frameCount - before;
    EXPECT_GE(ran, c.minFrames) << c.line;
    EXPECT_LE(ran, c.maxFrames) << c.line;
    EXPECT_EQ(download->done(), c.polls >= 0) << c.line;
    if (download->done()) {
      runner.run(parse("settle"));
      EXPECT_EQ(sim.world().time().frameCount - before, ran) << "nothing in flight: no frame";
    }
    sim.world().services().downloads = &idle;
  }
}

TEST_F(ScriptRun, SwipeMovesOneTouchFromOverTheObject) {
  ScriptRunner runner(sim.world(), hooks, "test.script");
  Vec2 start = sim.screenPointOf("Trigger");
  std::vector<Vec2> seen;
  int began = 0, ended = 0;
  sim.world().events();  // the input is read after each frame below
  auto cmds = parse("swipe Trigger 100 -40");
  // Watch the touch through a behaviour-free probe: step the commands ourselves frame by frame.
  struct Probe : Behaviour {
    std::vector<Vec2>* seen;
    int *began, *ended;
    // The probe notes the touches of each frame it is updated in, so seen holds the path in order
    // and the counters tell how many touches began and ended.
    void update() override {
      for (const Touch& t : world().input().touches()) {
        seen->push_back(t.position);
        *began += t.phase == TouchPhase::Began;
        *ended += t.phase == TouchPhase::Ended;
      }
    }
  };
  auto& probe = sim.world().createObject("probe").add<Probe>();
  probe.seen = &seen, probe.began = &began, probe.ended = &ended;
  runner.run(cmds);
  // Fewer than three positions would mean no movement between the beginning and the end; the check
  // also guards front() and back() below.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(seen.front().x, start.x, 0.01);
  // The swipe's two numbers are offsets added to the start in screen coordinates: 100 to x and -40
  // to y, without flipping y.
  EXPECT_NEAR(seen.back().x, start.x + 100, 0.01);
  EXPECT_NEAR(seen.back().y, start.y - 40, 0.01);
}

TEST(ScriptParse, BadLinesStopWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"frames 1\n\n# fine\njump Trigger\n", "test.script:4: unknown command jump"},
      {"frames x\n", "test.script:1: not a frame count for frames"},
      {"tap\n", "test.script:1: wrong number of arguments for tap"},
      {"frames 1\nkey home\n", "test.script:2: unknown key home for key"},
      {"frames 1\ntilt 0 1\n", "test.script:2: wrong number of arguments for tilt"},
      {"state brojmetkova\n", "test.script:1: expected CLASS.NAME for state"},
      {"settle soon\n", "test.script:1: not a number of seconds for settle"},
      {"settle -1\n", "test.script:1: not a number of seconds for settle"},
      {"settle 1 2\n", "test.script:1: wrong number of arguments for settle"},
      // Beyond the frame counter: it used to wrap to a negative count and run nothing.
      {"frames 1\nwait 1e30\n", "test.script:2: more than 100000000 frames for wait"},
      {"wait 1666667\n", "test.script:1: more than 100000000 frames for wait"},
      {"frames 100000001\n", "test.script:1: not a frame count for frames"},
  };
  for (const Case& c : cases) {
    try {
      parse(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// These scripts parse well and fail when the line is run, since the names are looked up in the
// world. The message repeats the name as the script wrote it, with its @ sign.
TEST_F(ScriptRun, NamesThatNoActiveObjectBearsStopTheRun) {
  // The object still exists and the trigger's barrel field still refers to it, so both the plain
  // name and @Trigger.barrel must be refused for being inactive.
  sim.world().findObject("Barrel")->setActive(false);
  ScriptRunner runner(sim.world(), hooks, "test.script");
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"frames 1\ntap Nobody\n", "test.script:2: no active object Nobody"},
      {"tap Barrel\n", "test.script:1: no active object Barrel"},
      {"tap @Trigger.barrel\n", "test.script:1: no active object @Trigger.barrel"},
      {"press @Missing\n", "test.script:1: no active object @Missing"},
      {"invoke Missing.shot\n", "test.script:1: no live behaviour of class Missing"},
      {"invoke Trigger.reload\n", "test.script:1: Trigger has no message reload"},
      {"state Trigger.nothing\n", "test.script:1: nothing to read as Trigger.nothing"},
  };
  for (const Case& c : cases) {
    try {
      runner.run(parse(c.text));
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// The kind decides which slots of an event are printed and under which keys: the number is "n" for
// Emit and "pitch" for Sound. A Store prints the string from its list when there is one ("Ana")
// and otherwise the number (3), and a Download with an empty list prints an empty error.
TEST(TraceFormat, EventsMapToTheirLines) {
  struct Case {
    Event e;
    const char* line;
  } cases[] = {
      {{EventKind::Anim, "Telo/okidac", "okidac", 0, {}, 3, 0.05},
       R"j({"ev":"anim","obj":"Telo/okidac","state":"okidac","f":3,"t":0.05})j"},
      {{EventKind::Emit, "SparkEFF", {}, 15, {}, 1, 0},
       R"j({"ev":"emit","obj":"SparkEFF","n":15,"f":1,"t":0})j"},
      {{EventKind::Spawn, "HandgunMenu(Clone)", {}, 0, {}, 1, 0},
       R"j({"ev":"spawn","name":"HandgunMenu(Clone)","f":1,"t":0})j"},
      {{EventKind::Destroy, "Menu(Clone)", {}, 0, {}, 1, 0},
       R"j({"ev":"destroy","name":"Menu(Clone)","f":1,"t":0})j"},
      {{EventKind::Scene, "Start", {}, 0, {}, 0, 0},
       R"j({"ev":"scene","name":"Start","f":0,"t":0})j"},
      {{EventKind::Url, {}, "https://example.org/a?b=\"c\"", 0, {}, 2, 0.5},
       R"j({"ev":"url","url":"https://example.org/a?b=\"c\"","f":2,"t":0.5})j"},
      {{EventKind::Store, {}, "ukupnometkova", 3, {}, 2, 0.5},
       R"j({"ev":"store","key":"ukupnometkova","value":3,"f":2,"t":0.5})j"},
      {{EventKind::Store, {}, "name", 0, {"Ana"}, 2, 0.5},
       R"j({"ev":"store","key":"name","value":"Ana","f":2,"t":0.5})j"},
      {{EventKind::Download, {}, "http://127.0.0.1:8642/a.txt?q=3.5", 0, {}, 7, 1},
       R"j({"ev":"download","url":"http://127.0.0.1:8642/a.txt?q=3.5","error":"","f":7,"t":1})j"},
      {{EventKind::Download, {}, "file:/d/Com1.png", 0, {"cannot read \"it\""}, 7, 1},
       R"j({"ev":"download","url":"file:/d/Com1.png","error":"cannot read \"it\"","f":7,"t":1})j"},
      {{EventKind::Text, "Count", "4/6", 0, {}, 2, 0.25},
       R"j({"ev":"text","obj":"Count","text":"4/6","f":2,"t":0.25})j"},
      {{EventKind::Sound, "TrigerAudio", {}, 0.2f, {}, 2, 0.25},
       R"j({"ev":"sound","obj":"TrigerAudio","pitch":0.2,"f":2,"t":0.25})j"},
  };
  for (const Case& c : cases) EXPECT_EQ(traceLine(c.e), c.line);
  // The line break inside the message must come out as a backslash and an n. A raw one would split
  // the event in two for readers that take the trace line by line, as lines() does.
  EXPECT_EQ(traceLine(LogLine{LogLevel::Warning, "Reklama0\n", 4, 1.5}),
            R"j({"ev":"log","level":"warning","text":"Reklama0\n","f":4,"t":1.5})j");
}

}  // namespace
}  // namespace gunsim
