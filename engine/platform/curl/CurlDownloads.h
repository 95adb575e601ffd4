// Downloads over http and https through libcurl, and of local files by "file:" + path. One
// worker thread runs every transfer; results are handed to their Download objects in poll(), on
// the frame loop, so nothing else here is shared with the game. Transfers wait their turn within
// the limits' byte budget, and pictures are decoded one at a time: the next only once poll() has
// taken the last, so thirty large pictures never sit decoded at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Downloads.h"
#include "engine/platform/ImageCodec.h"

namespace gunsim {

class CurlDownloads final : public Downloads {
 public:
  // The codec decodes image downloads on the worker thread, so its decodePng must not touch
  // shared state (SdlImageCodec's does not). It must outlive this object.
  // `file:` reads only files inside `fileFolders` (the data and content folders).
  explicit CurlDownloads(ImageCodec& codec, DownloadLimits limits = {},
                         std::vector<std::string> fileFolders = {});
  // Stops the worker at once: transfers under way are dropped, and downloads not yet handed
  // over fail with "cancelled".
  ~CurlDownloads() override;
  CurlDownloads(const CurlDownloads&) = delete;
  CurlDownloads& operator=(const CurlDownloads&) = delete;

  std::shared_ptr<Download> fetchText(const std::string& url) override;
  std::shared_ptr<Download> fetchImage(const std::string& url) override;
  void poll() override;
  size_t inFlight() const override { return waiting_.size(); }

 private:
  struct Worker;

  std::shared_ptr<Download> fetch(const std::string& url, bool image);

  std::unique_ptr<Worker> worker_;
  // Downloads started and not yet handed over, by job number. Frame loop only.
  std::map<unsigned long, std::shared_ptr<Download>> waiting_;
  unsigned long nextJob_ = 1;
};

}  // namespace gunsim
