// Web and file downloads. A download runs off the frame loop; its result is taken by the frame
// loop only (poll), so a routine waits for it with `co_await pending(download)`.
// Addresses: http:// and https://, and "file:" followed by an absolute path inside one of the
// folders the implementation is given (no "..", no symbolic link on the way).
#pragma once

#include <memory>
#include <string>

#include "engine/base/Texture.h"
#include "engine/routine/Routine.h"

namespace gunsim {

class Download : public Pending {
 public:
  bool done() const override { return done_; }
  // Empty on success; otherwise what went wrong, for the log.
  const std::string& error() const { return error_; }
  // The body as it came, for an image download too.
  const std::string& text() const { return text_; }
  // The decoded picture of an image download (PNG only), or null.
  std::shared_ptr<Texture> texture() const { return texture_; }
  const std::string& url() const { return url_; }

  // Set by the implementation, on the frame loop.
  void finish(std::string text, std::shared_ptr<Texture> texture) {
    text_ = std::move(text);
    texture_ = std::move(texture);
    done_ = true;
  }
  void fail(std::string error) {
    error_ = error.empty() ? "download failed" : std::move(error);
    done_ = true;
  }
  explicit Download(std::string url) : url_(std::move(url)) {}

 private:
  std::string url_;
  bool done_ = false;
  std::string error_;
  std::string text_;
  std::shared_ptr<Texture> texture_;
};

struct DownloadLimits {
  float connectSeconds = 10;
  float totalSeconds = 30;
  float stallSeconds = 10;  // dropped when less than 1 byte/s arrives for this long
  size_t maxBytes = 8u << 20;
  // Bytes held for downloads not yet handed over, across all of them: each running transfer
  // counts its maxBytes, so at most maxBytesInFlight / maxBytes run at once (at least one).
  size_t maxBytesInFlight = 64u << 20;
};

class Downloads {
 public:
  virtual ~Downloads() = default;
  virtual std::shared_ptr<Download> fetchText(const std::string& url) = 0;
  virtual std::shared_ptr<Download> fetchImage(const std::string& url) = 0;
  // Hands finished downloads to their waiters; called once per frame by the frame loop.
  virtual void poll() = 0;
  // Downloads started and not yet handed over.
  virtual size_t inFlight() const = 0;
};

}  // namespace gunsim
