// Files in a folder on the local disk, for the game's persistent data.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Files.h"

namespace gunsim {

class DiskFiles final : public Files {
 public:
  // Creates the folder and any missing parents, readable by the owner only (mode 0700).
  // A folder that cannot be made is logged; every later call then fails.
  explicit DiskFiles(std::string folder);

  std::string folder() const override { return folder_; }
  bool write(const std::string& name, const std::vector<uint8_t>& bytes) override;
  std::optional<std::vector<uint8_t>> read(const std::string& name) const override;
  bool exists(const std::string& name) const override;
  bool remove(const std::string& name) override;

 private:
  std::string folder_;
};

// The game's data folder: $XDG_DATA_HOME/gunsim, or ~/.local/share/gunsim.
std::string defaultDataFolder();

// Makes the data folder ready before anything is written in it: created with its missing
// parents, or made, the owner's only (0700). Each of `files` in it that is a symbolic link is
// renamed to NAME.link with a warning, so that nothing the game writes follows it; the others
// that exist are made 0600. False, with an error in the log, when the folder cannot be made or
// a link cannot be moved.
bool prepareDataFolder(const std::string& folder, const std::vector<std::string>& files);

// True for a plain file name: not empty, no '/', no "..", no NUL.
bool isPlainFileName(const std::string& name);

}  // namespace gunsim
