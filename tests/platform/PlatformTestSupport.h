// Small helpers for the platform tests: a temporary folder and a capture of log lines.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace gunsim::test {

// Owns a new folder for as long as it lives and removes it with its contents at the end. Copying
// is deleted, since two owners would remove the same folder.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the final name over the X characters in place, so it needs this writable
    // copy. On failure path_ is empty, and the destructor then removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "gunsim-platform-XXXXXX");
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Throws if the path does not exist.
  static bool empty(const std::string& path) { return std::filesystem::is_empty(path); }

  // Names of the entries in the folder, sorted.
  std::vector<std::string> list() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// The sink holds this, so the object must stay in place, hence no copies, and the destructor
// unhooks the sink before lines_ goes.
class LogCapture {
 public:
  LogCapture() : id_(Log::addSink([this](const LogLine& line) { lines_.push_back(line); })) {}
  ~LogCapture() { Log::removeSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> at(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }
  std::vector<std::string> warnings() const { return at(LogLevel::Warning); }
  std::vector<std::string> errors() const { return at(LogLevel::Error); }
  void clear() { lines_.clear(); }

 private:
  // Declared before id_, so it exists by the time the sink is added.
  std::vector<LogLine> lines_;
  int id_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace gunsim::test
