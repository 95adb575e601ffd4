// Platform pieces that do nothing, for a world that has no real ones: downloads that fail at the
// next poll, no files, no codec, a URL opener that only checks and records, an application that
// only remembers a quit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Downloads.h"
#include "engine/platform/Files.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/UrlOpener.h"

namespace gunsim {

class NullDownloads final : public Downloads {
 public:
  std::shared_ptr<Download> fetchText(const std::string& url) override;
  std::shared_ptr<Download> fetchImage(const std::string& url) override { return fetchText(url); }
  void poll() override;
  size_t inFlight() const override { return pending_.size(); }

 private:
  std::vector<std::shared_ptr<Download>> pending_;
};

class NullFiles final : public Files {
 public:
  std::string folder() const override { return {}; }
  bool write(const std::string&, const std::vector<uint8_t>&) override { return false; }
  std::optional<std::vector<uint8_t>> read(const std::string&) const override {
    return std::nullopt;
  }
  bool exists(const std::string&) const override { return false; }
  bool remove(const std::string&) override { return false; }
};

class NullImageCodec final : public ImageCodec {
 public:
  std::vector<uint8_t> encodePng(const Texture&) override { return {}; }
  std::shared_ptr<Texture> decodePng(const std::vector<uint8_t>&, std::string& error) override {
    error = "no image codec";
    return nullptr;
  }
};

// Records the addresses it would open; refuses what may not be opened.
class RecordingUrlOpener final : public UrlOpener {
 public:
  void open(const std::string& url) override;
  std::vector<std::string> opened;
};

class BasicApplication final : public Application {
 public:
  explicit BasicApplication(bool developmentRun = false) : dev_(developmentRun) {}
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  bool isDevelopmentRun() const override { return dev_; }
  void setDevelopmentRun(bool dev) { dev_ = dev; }
  void lockLandscape() override {}
  // The system's local date, unless a test has set one.
  CalendarDate today() const override;
  void setToday(CalendarDate date) { today_ = date; }

 private:
  bool dev_;
  bool quit_ = false;
  std::optional<CalendarDate> today_;
};

}  // namespace gunsim
