// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gunsim {

struct Options {
  bool dev = false;
  std::optional<uint64_t> seed;
  std::string dataDir;  // empty: defaultDataFolder(), under the XDG data home
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool headless = false;
  std::string contentDir;  // empty: the installed content folder
  std::string scene;       // empty: the scene of build index 0
  std::optional<long> frames;
  std::string script;
  std::string trace;  // a file, or "-" for standard output
  std::string screenshot;
  bool help = false;

  // Scripts and headless runs go at the fixed step, so that they are the same every time.
  bool fixedStep() const { return headless || !script.empty(); }
  // How many frames run after the script; none: until the window is closed or the game quits.
  std::optional<long> frameLimit() const;
};

// A flag the program does not know, or a value that does not fit.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

// The content folder when none is given: the installed one beside the program, else the source
// tree's.
std::string defaultContentDir(const char* argv0);

}  // namespace gunsim
