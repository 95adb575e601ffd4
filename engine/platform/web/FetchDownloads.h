// Downloads in the browser: http and https through the page's fetch, "file:" addresses from
// the packed and saved files. The same limits and error texts as the desktop's: transfers wait
// their turn within the byte budget, and pictures are decoded one at a time, one a poll().
// Everything runs on the page's thread; the browser calls back between frames.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Downloads.h"
#include "engine/platform/ImageCodec.h"

namespace gunsim {

class FetchDownloads final : public Downloads {
 public:
  // `file:` reads only files inside `fileFolders`. The codec must outlive this object.
  explicit FetchDownloads(ImageCodec& codec, DownloadLimits limits = {},
                          std::vector<std::string> fileFolders = {});
  // Transfers under way are dropped; downloads not yet handed over fail with "cancelled".
  ~FetchDownloads() override;
  FetchDownloads(const FetchDownloads&) = delete;
  FetchDownloads& operator=(const FetchDownloads&) = delete;

  std::shared_ptr<Download> fetchText(const std::string& url) override;
  std::shared_ptr<Download> fetchImage(const std::string& url) override;
  void poll() override;
  size_t inFlight() const override { return jobs_.size(); }

  struct Transfer;

 private:
  struct Job {
    std::shared_ptr<Download> download;
    bool image = false;
    bool running = false;  // holds its share of the byte budget
    std::unique_ptr<Transfer> transfer;
    std::string error;  // set once it ended badly
    std::string body;
    bool ended = false;
  };

  std::shared_ptr<Download> fetch(const std::string& url, bool image);
  void start(Job& job);
  void checkTimes(Job& job, double now);
  void end(Job& job, std::string error, std::string body);

  ImageCodec& codec_;
  const DownloadLimits limits_;
  const std::vector<std::string> fileFolders_;
  // In the order they were asked for; handed over in poll().
  std::map<unsigned long, Job> jobs_;
  unsigned long nextJob_ = 1;
};

}  // namespace gunsim
