// gunsim: the window program, the headless runner and the scripted tracer, and the same game in
// a browser page. From the flags to the end of a run: the content is loaded and checked, the
// display opened, the world given the desktop's (or the browser's) services, and the script and
// the frames run. Every clean end (the window closed, the game quitting, the script or the
// frames done, SIGTERM or SIGINT) stores the bullet total and saves the settings; a page saves
// them whenever it is hidden. A second program on the same data folder plays but saves nothing.
#include <signal.h>
#include <sys/stat.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "app/ArtDensity.h"
#include "app/DataFolderLock.h"
#include "app/DemoScene.h"
#include "app/Display.h"
#include "app/EventPump.h"
#include "app/Loop.h"
#include "app/Options.h"
#include "app/ScreenEffects.h"
#include "app/host/DesktopHost.h"
#include "app/host/LocalGameServices.h"
#include "app/script/Script.h"
#include "app/script/Trace.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Stop.h"
#include "engine/content/Assets.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/host/RecordingHost.h"
#include "engine/platform/NullPlatform.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebHost.h"
#include "engine/platform/web/FetchDownloads.h"
#else
#include "engine/platform/curl/CurlDownloads.h"
#endif
#include "engine/platform/files/DiskFiles.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sqlite/SqliteSettingsStore.h"
#include "services/_gplay.h"

namespace fs = std::filesystem;
using namespace gunsim;

namespace {

#ifdef __EMSCRIPTEN__
using WebDownloads = FetchDownloads;
#else
using WebDownloads = CurlDownloads;
#endif

constexpr int kUsage = 2;
// How long the end waits for the last save to reach the disk.
constexpr double kEndSaveSeconds = 3;
#ifdef __EMSCRIPTEN__
// How often a page saves what the game stored, in frames.
constexpr long kPageSaveFrames = 60;
#endif

class App {
 public:
  explicit App(Options o) : opt_(std::move(o)) {}
  int run(const char* argv0);
#ifdef __EMSCRIPTEN__
  // Starts the game in the page; its frames then come with the browser's animation frames.
  void runInPage(const char* argv0);
  // The page is hidden (another tab, the phone locked, the page closing): what was played is
  // saved, since the page may never come back.
  void pageHidden();
  // For the page's tests and a developer's console: where a named object is on screen ("x y" in
  // pixels from the bottom left, empty when it is not there), and a value's state line.
  std::string where(const std::string& name);
  void printState(const std::string& name);
  // The frames since the last call, as JSON: their number, how many a second came, and the
  // mean and longest time the game's work in one took, in milliseconds.
  std::string frameStats();
  void deviceTilt(Vec3 g) {
    if (pageEvents_) pageEvents_->deviceTilt(g);
  }
  void cameraAnswered(bool granted) {
    if (webHost_) webHost_->cameraAnswered(granted);
  }
#endif

 private:
  // Everything up to the first frame; a status to end with, or none.
  std::optional<int> start(const char* argv0);
  // The status of the run, from how its frames ended; the total stored, the settings saved.
  int finish(int status);
  void showLog(const LogLine& line);
  bool loadContent(const char* argv0);
  bool readScript();
  void setUpServices();
  void warnOfOtherProgram();
  void end();
  bool openTrace();
  bool outputWritten();
  void showHostCalls();
  void startScene();
  void startClock();
  Loop::Parts loopParts(EventPump* events);
#ifdef __EMSCRIPTEN__
  // One of the page's frames, timed; a quit ends the game there.
  void pageFrame();
#endif
  int play();
  ScriptRunner::Hooks scriptHooks();
  void beforeFrame();

  Options opt_;
  std::vector<ScriptCommand> script_;
  std::string contentDir_;
  std::shared_ptr<Assets> assets_;
  std::optional<ArtDensity> density_;
  // Destroyed in the reverse of this order: the tracer and the world first, while what they
  // draw with and call still exists.
  ScreenEffects effects_;
  QuietEffects quiet_;
  RecordingHost recordingHost_;
  BasicApplication application_;
  std::unique_ptr<DesktopHost> desktopHost_;
  std::unique_ptr<LocalGameServices> localServices_;
  std::unique_ptr<SdlImageCodec> codec_;
  std::unique_ptr<DiskFiles> files_;
  std::unique_ptr<DataFolderLock> lock_;
  std::unique_ptr<SqliteSettingsStore> store_;
  std::unique_ptr<WebDownloads> downloads_;
  std::unique_ptr<SdlUrlOpener> urls_;
  FixedStepClock fixedClock_{1.0f / 60.0f};
  std::unique_ptr<RealTimeClock> realClock_;
  Display display_;
  std::unique_ptr<World> world_;
  std::ofstream traceFile_;
  std::unique_ptr<Tracer> tracer_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<WebHost> webHost_;
  std::optional<EventPump> pageEvents_;
  std::unique_ptr<Loop> pageLoop_;
  std::unique_ptr<ScriptRunner> probe_;
  // How long the page's frames took (the game's own work in them), since the last look.
  struct FrameTimes {
    double sinceMs = 0;  // the page's clock when counting began
    long count = 0;
    double totalMs = 0, mostMs = 0;
  } frames_;
  long pageFrames_ = 0;
#endif
};

int App::run(const char* argv0) {
  if (std::optional<int> status = start(argv0)) return *status;
  return finish(play());
}

std::optional<int> App::start(const char* argv0) {
  Log::addSink([this](const LogLine& l) { showLog(l); });
  // Every file of the run is kept in the data folder, the art cache too.
  if (opt_.dataDir.empty()) opt_.dataDir = defaultDataFolder();
  // Absolute, so that the game's own file: addresses name it whatever the working folder.
  opt_.dataDir = fs::absolute(opt_.dataDir).lexically_normal().string();
  if (!prepareDataFolder(opt_.dataDir,
                         {SqliteSettingsStore::kFileName, LocalGameServices::kFileName,
                          DesktopHost::kAnalyticsFile, DataFolderLock::kFileName}))
    std::cerr << "gunsim: the data folder " << opt_.dataDir
              << " cannot be used; the game plays, but keeps nothing after this run\n";
  // Content and script are checked before any window opens: a broken file stops the run here.
  if (!loadContent(argv0) || !readScript() || !display_.open(opt_))
    return stopSignal() ? 128 + stopSignal() : kUsage;

  Random::seed(opt_.seed ? *opt_.seed : std::random_device{}());
  world_ = std::make_unique<World>();
  world_->setTemplates(assets_);
  setUpServices();
  if (!openTrace()) return kUsage;
  showHostCalls();
  warnOfOtherProgram();
  startScene();
  return std::nullopt;
}

int App::finish(int status) {
  if (int sig = stopSignal()) {
    std::cerr << "gunsim: ended by signal " << sig << "\n";
    status = 128 + sig;
  }
  // The picture of the state the run ended in, drawn without another frame.
  if (status == 0 && !opt_.screenshot.empty() &&
      !display_.renderer().capture(*world_, opt_.screenshot))
    status = 1;
  if (!outputWritten() && status == 0) status = 1;
  end();
  return status;
}

// The total counted since the last menu change goes into the store before the last save.
void App::end() {
  _gplay::storeTotal(*world_);
  world_->settings().save();
  if (!world_->settings().finishSaving(kEndSaveSeconds))
    std::cerr << "gunsim: the settings could not be saved in time\n";
}

// The game's log lines go to the trace and the developer overlay; the console shows its errors,
// and everything in a development run.
void App::showLog(const LogLine& l) {
  if (l.level == LogLevel::Error || opt_.dev)
    std::cerr << "[" << logLevelName(l.level) << "] " << l.text << "\n";
  effects_.addDevLine(std::string(logLevelName(l.level)) + ": " + l.text);
}

bool App::loadContent(const char* argv0) {
  if (!opt_.contentDir.empty() && !fs::is_directory(opt_.contentDir)) {
    std::cerr << "gunsim: --content " << opt_.contentDir << " is not a folder\n";
    return false;
  }
  try {
    ContentOptions co;
#ifndef __EMSCRIPTEN__
    // A page's files live in its memory and go to IndexedDB on every save: its drawings stay
    // in memory alone.
    co.cacheDir = (fs::path(opt_.dataDir) / "cache").string();
#endif
    co.pixelDensity = artDensity(opt_);
    density_.emplace(co.pixelDensity);
    contentDir_ = opt_.contentDir.empty() ? defaultContentDir(argv0) : opt_.contentDir;
    assets_ = gunsim::loadContent(contentDir_, co);
  } catch (const ContentError& e) {
    std::cerr << e.what() << "\n";
    return false;
  }
  if (!opt_.scene.empty() && !assets_->findScene(opt_.scene)) {
    std::cerr << "gunsim: --scene " << opt_.scene << ": the content has no scene of that name\n";
    return false;
  }
  return true;
}

bool App::readScript() {
  if (opt_.script.empty()) return true;
  std::ifstream in(opt_.script);
  if (!in) {
    std::cerr << "gunsim: cannot read script " << opt_.script << "\n";
    return false;
  }
  try {
    script_ = parseScript(in, opt_.script);
  } catch (const ScriptError& e) {
    std::cerr << e.what() << "\n";
    return false;
  }
  return true;
}

void App::setUpServices() {
  Services& s = world_->services();
  application_.setDevelopmentRun(opt_.dev);
  s.app = &application_;
  s.host = &recordingHost_;
  s.renderer = &display_.renderer();
  s.audio = &display_.audio();
  // Scripts talk to the recording host, so what the game asks of the host is traced and answered
  // as the script says; a development run keeps the desktop one.
  DesktopEffects& effects = display_.window() ? static_cast<DesktopEffects&>(effects_) : quiet_;
  if (opt_.script.empty() || opt_.dev) {
    desktopHost_ = std::make_unique<DesktopHost>(*world_, effects, opt_.dataDir);
    s.host = desktopHost_.get();
#ifdef __EMSCRIPTEN__
    webHost_ = std::make_unique<WebHost>(*desktopHost_);
    s.host = webHost_.get();
#endif
  }
  localServices_ = std::make_unique<LocalGameServices>(*world_, effects, opt_.dataDir);
  s.gameServices = localServices_.get();

  codec_ = std::make_unique<SdlImageCodec>();
  files_ = std::make_unique<DiskFiles>((fs::path(opt_.dataDir) / "files").string());
  lock_ = std::make_unique<DataFolderLock>(opt_.dataDir);
  SqliteSettingsStore::Options storeOptions;
  storeOptions.readOnly = !lock_->held();
#ifdef __EMSCRIPTEN__
  // The data folder lives in the page's memory; each commit is copied on to IndexedDB.
  storeOptions.committed = [] { EM_ASM(Module.gunsimPage.keepFiles()); };
#endif
  store_ = std::make_unique<SqliteSettingsStore>(
      (fs::path(opt_.dataDir) / SqliteSettingsStore::kFileName).string(), storeOptions);
  downloads_ = std::make_unique<WebDownloads>(
      *codec_, DownloadLimits{},
      std::vector<std::string>{opt_.dataDir,
                               fs::absolute(contentDir_).lexically_normal().string()});
  s.images = codec_.get();
  s.files = files_.get();
  s.settings = store_.get();
  s.downloads = downloads_.get();
  if (!opt_.headless && opt_.script.empty()) {
    urls_ = std::make_unique<SdlUrlOpener>();
    s.urls = urls_.get();
  }
}

// Said on the console and, in a window, by a dialog that offers to quit.
void App::warnOfOtherProgram() {
  if (lock_->held()) return;
  const std::string who =
      lock_->holder() ? " (process " + std::to_string(lock_->holder()) + ")" : std::string();
  std::cerr << "gunsim: another gunsim" << who << " is running on the data folder " << opt_.dataDir
            << "; this one plays, but saves no settings and no bullet total\n";
  if (!display_.window()) return;
  effects_.programDialog(
      "Another gunsim is running on this data folder.\nThis one plays, but saves nothing.",
      {"Quit", "Play"}, [this](int chosen) {
        if (chosen == 0) application_.quit();
      });
}

bool App::openTrace() {
  if (opt_.trace.empty()) return true;
  std::ostream* out = &std::cout;
  if (opt_.trace != "-") {
    traceFile_.open(opt_.trace);
    if (!traceFile_) {
      std::cerr << "gunsim: cannot write trace " << opt_.trace << "\n";
      return false;
    }
    out = &traceFile_;
  }
  // The recording host's own record of its calls; the desktop host's come from the world.
  const bool recording = world_->services().host == &recordingHost_;
  tracer_ = std::make_unique<Tracer>(*world_, *out, recording ? &recordingHost_ : nullptr);
  return true;
}

// A trace or state lines that never reached their file (a full disk) fail the run.
bool App::outputWritten() {
  std::ostream& out = traceFile_.is_open() ? traceFile_ : std::cout;
  out.flush();
  if (out) return true;
  std::cerr << "gunsim: writing "
            << (traceFile_.is_open() ? "the trace " + opt_.trace
                                     : std::string("to the standard output"))
            << " failed (is the disk full?)\n";
  return false;
}

void App::showHostCalls() {
  auto traced = recordingHost_.onCall;
  recordingHost_.onCall = [this, traced](const HostCall& c) {
    if (traced) traced(c);
    std::string line = "host " + c.method + "(";
    for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
    effects_.addDevLine(line + ")");
  };
}

void App::startScene() {
  world_->setScreenSize(display_.renderer().outputSize());
  if (!opt_.scene.empty()) {
    world_->loadScene(opt_.scene);
  } else if (assets_->findScene(0)) {
    world_->loadScene(0);
  } else {
    std::cerr << "gunsim: the content has no scene of build index 0; showing the demo scene\n";
    buildDemoScene(*world_);
  }
}

void App::startClock() {
  if (opt_.fixedStep()) {
    world_->setClock(fixedClock_);
  } else {
    realClock_ = std::make_unique<RealTimeClock>();
    world_->setClock(*realClock_);
  }
}

Loop::Parts App::loopParts(EventPump* events) {
  return {.world = *world_,
          .renderer = display_.renderer(),
          .effects = effects_,
          .application = application_,
          .events = events,
          .fixedClock = opt_.fixedStep() ? &fixedClock_ : nullptr,
          .beforeFrame = [this] { beforeFrame(); }};
}

// The script's commands, then the frames the options ask for.
int App::play() {
  startClock();
  std::optional<EventPump> events;
  if (display_.window()) events.emplace(*world_, display_.window(), display_.renderer(), effects_);
  Loop loop(loopParts(events ? &*events : nullptr));
  if (!opt_.script.empty()) {
    ScriptRunner::Hooks hooks = scriptHooks();
    hooks.stopped = [&loop] { return loop.stopped(); };
    ScriptRunner runner(*world_, std::move(hooks), opt_.script);
    try {
      loop.runScript(runner, script_);
    } catch (const ScriptError& e) {
      std::cerr << e.what() << "\n";
      return kUsage;
    }
  }
  loop.runFrames(opt_.frameLimit());
  return 0;
}

#ifdef __EMSCRIPTEN__
void App::runInPage(const char* argv0) {
  if (start(argv0)) {
    EM_ASM(Module.gunsimPage.failed());
    return;
  }
  startClock();
  pageEvents_.emplace(*world_, display_.window(), display_.renderer(), effects_);
  pageLoop_ = std::make_unique<Loop>(loopParts(&*pageEvents_));
  probe_ = std::make_unique<ScriptRunner>(*world_, scriptHooks(), "page");
  emscripten_set_main_loop_arg([](void* app) { static_cast<App*>(app)->pageFrame(); }, this, 0,
                               false);
}

void App::pageFrame() {
  const double began = emscripten_get_now();
  const bool going = pageLoop_->step();
  const double took = emscripten_get_now() - began;
  if (pageFrames_++ == 0) EM_ASM(Module.gunsimPage.framed());
  // A page can be closed at any moment without time to save: what the game stored is saved
  // within a second.
  if (pageFrames_ % kPageSaveFrames == 0) world_->settings().save();
  ++frames_.count;
  frames_.totalMs += took;
  frames_.mostMs = std::max(frames_.mostMs, took);
  if (going) return;
  emscripten_cancel_main_loop();
  finish(0);
  EM_ASM(Module.gunsimPage.ended());
}

std::string App::where(const std::string& name) {
  if (!probe_) return {};
  std::optional<Vec2> at = probe_->fingerPoint(name);
  return at ? jsonNumber(at->x) + " " + jsonNumber(at->y) : std::string();
}

void App::printState(const std::string& name) {
  if (!probe_) return;
  if (std::optional<Value> v = probe_->readState(name))
    scriptHooks().state(name, *v);
  else
    std::cout << "gunsim: nothing named " << name << " can be read" << std::endl;
}

std::string App::frameStats() {
  const double now = emscripten_get_now();
  const FrameTimes f = std::exchange(frames_, {.sinceMs = now});
  const long n = f.count;
  const double seconds = (now - f.sinceMs) / 1000;
  return "{\"frames\":" + std::to_string(n) +
         ",\"perSecond\":" + jsonNumber(seconds > 0 ? std::round(n / seconds * 10) / 10 : 0) +
         ",\"meanMs\":" + jsonNumber(n ? std::round(f.totalMs / n * 100) / 100 : 0) +
         ",\"mostMs\":" + jsonNumber(std::round(f.mostMs * 100) / 100) + "}";
}

void App::pageHidden() {
  if (!world_) return;
  _gplay::storeTotal(*world_);
  world_->settings().save();
}
#endif

ScriptRunner::Hooks App::scriptHooks() {
  ScriptRunner::Hooks hooks;
  if (world_->services().host == &recordingHost_) hooks.host = &recordingHost_;
  hooks.beforeFrame = [this] { beforeFrame(); };
  hooks.step = fixedClock_.step();
  hooks.screenshot = [this](const std::string& path) {
    return display_.renderer().capture(*world_, path);
  };
  hooks.state = [this](const std::string& name, const Value& v) {
    if (tracer_)
      tracer_->state(name, v);
    else
      std::cout << traceStateLine(name, v, world_->time().frameCount, world_->time().time) << "\n";
  };
  return hooks;
}

// Called before every frame: the desktop host's callbacks arrive then, and the art follows the
// screen.
void App::beforeFrame() {
  if (desktopHost_) desktopHost_->poll();
  density_->watch(*world_, *assets_->source());
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The game a page plays, and what the page tells it.
App* thePage = nullptr;

extern "C" {
EMSCRIPTEN_KEEPALIVE void gunsim_page_hidden() {
  if (thePage) thePage->pageHidden();
}
EMSCRIPTEN_KEEPALIVE const char* gunsim_where(const char* name) {
  static std::string answer;
  answer = thePage ? thePage->where(name) : std::string();
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* gunsim_frame_stats() {
  static std::string answer;
  answer = thePage ? thePage->frameStats() : std::string("{}");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE void gunsim_state(const char* name) {
  if (thePage) thePage->printState(name);
}
EMSCRIPTEN_KEEPALIVE void gunsim_device_tilt(float x, float y, float z) {
  if (thePage) thePage->deviceTilt({x, y, z});
}
EMSCRIPTEN_KEEPALIVE void gunsim_camera_answer(int granted) {
  if (thePage) thePage->cameraAnswered(granted != 0);
}
}
#endif

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // Pictures come and go in megabytes. Left to itself, glibc raises its mmap threshold after the
  // first big free and then keeps later pictures on the heap, which never shrinks back.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  // Whatever the game or its libraries create is the player's alone.
  ::umask(077);
  // SIGTERM and SIGINT end the run at the next frame (or wait) like closing the window does.
  struct sigaction stop {};
  stop.sa_handler = [](int sig) { requestStop(sig); };
  sigemptyset(&stop.sa_mask);
  // Back to the default after the first: a second Ctrl+C does not wait for the save.
  stop.sa_flags = SA_RESETHAND;
  for (int sig : {SIGTERM, SIGINT}) ::sigaction(sig, &stop, nullptr);
  Options options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "gunsim: " << e.what() << "\n" << usageText();
#ifdef __EMSCRIPTEN__
    EM_ASM(Module.gunsimPage.failed());
#endif
    return kUsage;
  }
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // The page's animation frames go on after main returns, so the game outlives it.
  thePage = new App(std::move(options));
  thePage->runInPage(argv[0]);
  return 0;
#else
  App app(std::move(options));
  return app.run(argv[0]);
#endif
}
