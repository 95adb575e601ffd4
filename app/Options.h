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
  std::string dataDir;  // empty: under the XDG data home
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
};

// A flag the program does not know, or a value that does not fit.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

// The data folder when none is given: $XDG_DATA_HOME/gunsim, else ~/.local/share/gunsim.
std::string defaultDataDir();

}  // namespace gunsim
