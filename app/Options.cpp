/*
 * Turns the argument list into an Options value and works out what follows from it, the frame
 * limit and the default content folder. Arguments are read left to right, so a repeated flag keeps
 * its last value, and a bad one ends the parse with a UsageError.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace gunsim {

namespace {

long parseLong(const std::string& flag, const std::string& s, long lo, long hi) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise be taken for a new one.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // A non-zero *end means text was left over, as in "12px". Both limits are allowed values.
  if (s.empty() || *end || errno || v < lo || v > hi)
    throw UsageError(flag + " wants a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not '" + s + "'");
  return v;
}

}  // namespace

const char* usageText() {
  return "usage: gunsim [flags]\n"
         "  --dev                a development run (developer overlay, desktop host in scripts)\n"
         "  --seed N             seed of the random source\n"
         "  --data-dir DIR       where settings and downloads are kept\n"
         "  --size WxH           window or picture size in pixels (default 1280x720)\n"
         "  --fullscreen         start in desktop fullscreen\n"
         "  --headless           no window: software rendering offscreen, fixed step\n"
         "  --content DIR        the content folder\n"
         "  --scene NAME         start in that scene (Classic: the classic front end only)\n"
         "  --frames N           stop after N frames\n"
         "  --script FILE        drive the game by a script (see docs/scripting.md)\n"
         "  --trace FILE|-       write what happens as JSON lines\n"
         "  --screenshot FILE    save the last frame as a PNG\n"
         "  --help               this text\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(a + " needs a value");
      // Moves i past the value so that the loop does not read it as a flag; `a` still refers to
      // the flag itself. A value is not checked for dashes: "--scene --dev" asks for a scene named
      // "--dev".
      return args[++i];
    };
    if (a == "--dev") {
      o.dev = true;
    } else if (a == "--seed") {
      const std::string& s = value();
      char* end = nullptr;
      errno = 0;
      unsigned long long v = std::strtoull(s.c_str(), &end, 10);
      // strtoull turns "-1" into the largest 64-bit number without an error, so a leading minus is
      // refused here.
      if (s.empty() || *end || errno || s[0] == '-')
        throw UsageError("--seed wants a whole number, not '" + s + "'");
      o.seed = v;
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--size") {
      const std::string& s = value();
      size_t x = s.find('x');
      if (x == std::string::npos)
        throw UsageError("--size wants WxH, like 1280x720, not '" + s + "'");
      // "1280x720" splits at index 4 into "1280" and "720". In "1280x720x2" the second half is
      // "720x2", which parseLong refuses.
      o.width = static_cast<int>(parseLong("--size", s.substr(0, x), 64, 16384));
      o.height = static_cast<int>(parseLong("--size", s.substr(x + 1), 64, 16384));
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--content") {
      o.contentDir = value();
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--frames") {
      o.frames = parseLong("--frames", value(), 0, 100000000);
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--trace") {
      o.trace = value();
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw UsageError("unknown flag " + a);
    }
  }
  return o;
}

std::optional<long> Options::frameLimit() const {
  // The order sets the precedence: --frames wins even with a script, and a headless script run
  // without it gets 0 frames, not 60.
  if (frames) return frames;
  if (!script.empty()) return 0;  // the script is the run
  if (headless) return 60;        // a second of the game
  return std::nullopt;            // a window plays on until the player stops
}

std::string defaultContentDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  // Where the link cannot be read, the name the program was started by is taken, relative to the
  // current folder.
  if (ec) exe = fs::absolute(argv0, ec);
  // A program at /usr/bin/gunsim looks in /usr/share/gunsim/content.
  fs::path installed = exe.parent_path().parent_path() / "share" / "gunsim" / "content";
  if (fs::is_directory(installed, ec)) return installed.string();
  return GUNSIM_CONTENT_DIR;
}

}  // namespace gunsim
