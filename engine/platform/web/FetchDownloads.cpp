/*
 * Runs downloads through the browser's fetch and hands their results over in poll(). A request
 * only adds a job; poll() starts waiting jobs within the byte budget, checks the running transfers
 * against the time limits and passes ended jobs to their Download. The browser's callbacks touch
 * only their Transfer, leaving a body or an error there for checkTimes() to move into the job.
 * File addresses need no Transfer and end inside start().
 */
#include "engine/platform/web/FetchDownloads.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/platform/DownloadRules.h"
#include "engine/platform/files/FileInside.h"

namespace gunsim {

namespace {

double nowSeconds() {
  return emscripten_get_now() / 1000.0;
}

// Rounds to whole seconds: 2.5 gives "3 s", 0.4 gives "0 s".
std::string secondsText(float s) {
  return std::to_string(static_cast<long>(std::lround(s))) + " s";
}

}  // namespace

// One fetch under way. The browser calls back into it between frames; closing it early calls
// its error handler at once, which `closing` tells apart from a real failure.
struct FetchDownloads::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  size_t maxBytes = 0;
  double startedAt = 0, lastArrivalAt = 0;
  bool answered = false;  // the headers came
  bool closing = false;
  bool finished = false;
  std::string error;
  std::string body;

  ~Transfer() { close(); }

  // Closing can run onError at once, so closing is set first. The pointer is cleared before the
  // call, which makes a repeated close() do nothing.
  void close() {
    if (!fetch) return;
    closing = true;
    emscripten_fetch_close(std::exchange(fetch, nullptr));
  }

  // The first result stands; later calls change nothing. close() frees the fetch, so a callback
  // must not touch f after calling this.
  void fail(std::string why) {
    if (finished) return;
    error = std::move(why);
    finished = true;
    close();
  }

  static Transfer& of(emscripten_fetch_t* f) { return *static_cast<Transfer*>(f->userData); }

  static void onSuccess(emscripten_fetch_t* f) {
    Transfer& t = of(f);
    if (f->status < 200 || f->status >= 300) return t.fail("HTTP " + std::to_string(f->status));
    if (f->numBytes > t.maxBytes) return t.fail(tooLargeText(t.maxBytes));
    // The bytes belong to the fetch and go with it, so they are copied before close().
    t.body.assign(f->data, static_cast<size_t>(f->numBytes));
    t.finished = true;
    t.close();
  }

  static void onError(emscripten_fetch_t* f) {
    Transfer& t = of(f);
    if (t.closing) return;
    // The browser says no more than "failed" for a refused connection, a name that does not
    // resolve or a server whose cross-origin rules keep the answer from the page.
    if (f->status == 0) return t.fail("unreachable: the browser could not fetch it");
    t.fail("HTTP " + std::to_string(f->status));
  }

  static void onProgress(emscripten_fetch_t* f) {
    Transfer& t = of(f);
    t.answered = true;
    t.lastArrivalAt = nowSeconds();
    // totalBytes is 0 when the server announces no length, so what has arrived is checked too:
    // with a limit of 1000, offset 600 plus 500 bytes fails at 1100.
    if (f->totalBytes > t.maxBytes || f->dataOffset + f->numBytes > t.maxBytes)
      t.fail(tooLargeText(t.maxBytes));
  }

  static void onReadyState(emscripten_fetch_t* f) {
    if (f->readyState >= 2) of(f).answered = true;
  }
};

FetchDownloads::FetchDownloads(ImageCodec& codec, DownloadLimits limits,
                               std::vector<std::string> fileFolders)
    : codec_(codec),
      limits_(limits),
      fileFolders_(withoutTrailingSlashes(std::move(fileFolders))) {}

FetchDownloads::~FetchDownloads() {
  // Only the Downloads are settled here; the fetches close when jobs_ is destroyed after this
  // body.
  for (auto& [id, job] : jobs_) job.download->fail("cancelled");
}

std::shared_ptr<Download> FetchDownloads::fetchText(const std::string& url) {
  return fetch(url, false);
}

std::shared_ptr<Download> FetchDownloads::fetchImage(const std::string& url) {
  return fetch(url, true);
}

// Refusals are handed over in poll() like any other result, so callers see one behaviour.
std::shared_ptr<Download> FetchDownloads::fetch(const std::string& url, bool image) {
  auto download = std::make_shared<Download>(url);
  Job& job = jobs_[nextJob_++];
  job.download = download;
  job.image = image;
  if (!isFileUrl(url) && !isWebUrl(url)) end(job, "unsupported address: " + url, {});
  return download;
}

void FetchDownloads::poll() {
  const double now = nowSeconds();
  // Each transfer is counted at the full size limit: a budget of 100 and a limit of 30 give room
  // for 3. The outer max lets one run even if the budget is smaller than one download.
  const size_t room =
      std::max<size_t>(1, limits_.maxBytesInFlight / std::max<size_t>(1, limits_.maxBytes));
  size_t running = 0;
  // An ended job counts until it is erased below, since its body is still held.
  for (auto& [id, job] : jobs_) running += job.running;
  for (auto& [id, job] : jobs_) {
    if (!job.ended && !job.running && running < room) {
      start(job);
      ++running;
    }
    if (job.transfer) checkTimes(job, now);
  }
  // Everything that ended is handed over in order, but only one picture is decoded a poll.
  bool decoded = false;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& job = it->second;
    if (!job.ended) {
      ++it;
      continue;
    }
    std::shared_ptr<Texture> texture;
    if (job.image && job.error.empty()) {
      // A second picture stays for a later poll, while texts behind it still go out now.
      if (decoded) {
        ++it;
        continue;
      }
      decoded = true;
      job.error = decodePicture(codec_, job.download->url(), job.body, texture);
    }
    if (job.error.empty())
      job.download->finish(std::move(job.body), std::move(texture));
    else
      job.download->fail(std::move(job.error));
    it = jobs_.erase(it);
  }
}

void FetchDownloads::start(Job& job) {
  job.running = true;
  const std::string& url = job.download->url();
  if (isFileUrl(url)) {
    std::string body;
    std::string error = readFileInside(url, fileFolders_, limits_.maxBytes, body);
    return end(job, std::move(error), std::move(body));
  }
  job.transfer = std::make_unique<Transfer>();
  Transfer& t = *job.transfer;
  t.maxBytes = limits_.maxBytes;
  t.startedAt = t.lastArrivalAt = nowSeconds();
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The callbacks find their Transfer through this raw pointer, so it must stay at one address
  // until its fetch is closed; the unique_ptr sees to that.
  attr.userData = &t;
  attr.onsuccess = Transfer::onSuccess;
  attr.onerror = Transfer::onError;
  attr.onprogress = Transfer::onProgress;
  attr.onreadystatechange = Transfer::onReadyState;
  t.fetch = emscripten_fetch(&attr, url.c_str());
  if (!t.fetch) t.fail("download failed: the browser would not start it");
}

// The desktop's limits, kept here: the browser's fetch has only a total timeout of its own.
void FetchDownloads::checkTimes(Job& job, double now) {
  Transfer& t = *job.transfer;
  if (!t.finished) {
    if (!t.answered && now - t.startedAt > limits_.connectSeconds)
      t.fail("unreachable: no answer in " + secondsText(limits_.connectSeconds));
    else if (now - t.lastArrivalAt > limits_.stallSeconds)
      t.fail("timed out: nothing arrived for " + secondsText(limits_.stallSeconds));
    else if (now - t.startedAt > limits_.totalSeconds)
      t.fail("timed out: not done in " + secondsText(limits_.totalSeconds));
  }
  if (t.finished) end(job, std::move(t.error), std::move(t.body));
}

// The strings are taken by value because checkTimes() passes the Transfer's own: they must be
// moved out before reset() destroys it.
void FetchDownloads::end(Job& job, std::string error, std::string body) {
  job.transfer.reset();
  job.error = std::move(error);
  job.body = std::move(body);
  job.ended = true;
}

}  // namespace gunsim
