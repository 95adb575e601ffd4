// A throwaway content folder written file by file, for loader tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace gunsim::test {

class ContentDir {
 public:
  ContentDir() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("gunsim-content-" + std::to_string(rd()));
    path_ = root_ / "content";
    std::filesystem::create_directories(path_);
  }
  ~ContentDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void write(const std::string& rel, const std::string& text) const {
    auto p = path_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void write(const std::map<std::string, std::string>& files) const {
    for (auto& [rel, text] : files) write(rel, text);
  }
  // A file next to the content folder, outside it.
  void writeBeside(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  std::string path() const { return path_.string(); }
  std::string cache() const { return (root_ / "cache").string(); }

 private:
  std::filesystem::path root_, path_;
};

// A 100x50 drawing whose left half is a red rectangle and right half is empty.
inline const char* kHalfRedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">\n"
    "  <rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>\n"
    "</svg>\n";

}  // namespace gunsim::test
