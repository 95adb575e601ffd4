// Files in the game's persistent data folder. Names are plain file names inside that folder;
// a name with a path separator or "..", or an empty one, is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gunsim {

class Files {
 public:
  virtual ~Files() = default;
  // The folder itself, without a trailing separator.
  virtual std::string folder() const = 0;
  // Writes atomically (a temporary file renamed over the old one). False on failure, logged.
  virtual bool write(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
  virtual std::optional<std::vector<uint8_t>> read(const std::string& name) const = 0;
  virtual bool exists(const std::string& name) const = 0;
  virtual bool remove(const std::string& name) = 0;
};

}  // namespace gunsim
