#include "engine/platform/curl/CurlDownloads.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/DownloadRules.h"
#include "engine/platform/files/FileInside.h"

namespace gunsim {

namespace {

struct Job {
  unsigned long id;
  std::string url;
  bool image;
};

// What the worker hands back: an error, or the text and, for images, the picture.
struct Result {
  unsigned long id;
  std::string error;
  std::string text;
  std::shared_ptr<Texture> texture;
  bool counted = false;  // holds its share of the byte budget until it is handed over
};

// libcurl keeps raw pointers to this object and to errorText, so it lives on the heap at a fixed
// address and must outlast its easy handle.
struct Transfer {
  Job job;
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// At least 1, because libcurl reads a timeout of 0 as no limit or its own default: 0.0004 seconds
// rounds to 0 and becomes 1.
long milliseconds(float seconds) {
  return std::max(1L, std::lround(seconds * 1000.0f));
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  size_t n = size * count;
  // libcurl's own size limit only looks at the announced length, so the count is kept here.
  if (transfer.body.size() + n > transfer.maxBytes) {
    // With maxBytes 100 and 90 bytes held, 10 more are taken but 11 end the transfer. libcurl then
    // reports a plain write error, so finish() needs this flag to name the real cause.
    transfer.tooLarge = true;
    return 0;  // aborts the transfer
  }
  transfer.body.append(data, n);
  return n;
}

}  // namespace

struct CurlDownloads::Worker {
  ImageCodec& codec;
  const DownloadLimits limits;
  const std::vector<std::string> fileFolders;
  CURLM* multi = nullptr;

  std::mutex mutex;
  std::deque<Job> queue;        // guarded by mutex
  std::vector<Result> results;  // guarded by mutex
  bool stopping = false;        // guarded by mutex
  size_t running = 0;           // guarded by mutex: started and not yet handed over
  bool pictureWaiting = false;  // guarded by mutex: a decoded picture not yet handed over
  std::thread thread;

  Worker(ImageCodec& c, DownloadLimits l, std::vector<std::string> folders)
      : codec(c), limits(l), fileFolders(withoutTrailingSlashes(std::move(folders))) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    if (multi) thread = std::thread([this] { run(); });
  }

  ~Worker() {
    stop();
    // The thread has been joined by now, and run() has removed its easy handles from multi on the
    // way out.
    if (multi) curl_multi_cleanup(multi);
    curl_global_cleanup();
  }

  // Ends the worker thread without waiting for any transfer: the wake-up breaks its poll.
  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    // After the first join the thread is no longer joinable, so the second call, from ~Worker,
    // does nothing here.
    if (thread.joinable()) {
      curl_multi_wakeup(multi);
      thread.join();
    }
  }

  void submit(Job job) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
    }
    curl_multi_wakeup(multi);
  }

  // Called from both threads: by the worker for finished jobs and by fetch() for refusals.
  void deliver(Result result) {
    std::lock_guard lock(mutex);
    results.push_back(std::move(result));
  }

  // What finished since the last call; their share of the budget is free again, and the worker
  // is woken to use it.
  std::vector<Result> take() {
    std::vector<Result> taken;
    {
      std::lock_guard lock(mutex);
      taken = std::exchange(results, {});
      for (const Result& r : taken) {
        if (r.counted) --running;
        if (r.texture) pictureWaiting = false;
      }
    }
    if (!taken.empty() && multi) curl_multi_wakeup(multi);
    return taken;
  }

  // Takes a share of the budget for one more transfer, if there is room.
  bool admit() {
    std::lock_guard lock(mutex);
    const size_t room =
        std::max<size_t>(1, limits.maxBytesInFlight / std::max<size_t>(1, limits.maxBytes));
    if (running >= room) return false;
    ++running;
    return true;
  }

  // Whether a picture may be decoded now: none decoded is waiting for poll().
  bool mayDecode() {
    std::lock_guard lock(mutex);
    return !pictureWaiting;
  }

  // The worker thread. It sleeps in curl_multi_poll, which submit(), take() and the destructor
  // wake.
  void run() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    std::deque<Job> waiting;  // within the budget's turn
    std::deque<std::pair<Job, std::string>> undecoded;
    auto finished = [&](const Job& job, Result r) {
      r.counted = true;
      if (job.image && r.error.empty()) {
        undecoded.emplace_back(job, std::move(r.text));
      } else {
        deliver(std::move(r));
      }
    };
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        for (Job& job : queue) waiting.push_back(std::move(job));
        queue.clear();
      }
      while (!waiting.empty() && admit()) {
        Job job = std::move(waiting.front());
        waiting.pop_front();
        if (isFileUrl(job.url)) {
          finished(job, readFile(job));
        } else if (!start(job, active)) {
          finished(job, {job.id, "download failed: this libcurl lacks a needed option", {}, {}});
        }
      }
      if (!undecoded.empty() && mayDecode()) {
        auto [job, body] = std::move(undecoded.front());
        undecoded.pop_front();
        Result r = decode(job, std::move(body));
        r.counted = true;
        if (r.texture) {
          std::lock_guard lock(mutex);
          pictureWaiting = true;
        }
        deliver(std::move(r));
        continue;  // the budget may have room for the next one at once
      }
      int transfers = 0;
      curl_multi_perform(multi, &transfers);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, easy);
        auto it = active.find(easy);
        if (it != active.end()) {
          finished(it->second->job, finish(*it->second, easy, code));
          active.erase(it);
        }
        curl_easy_cleanup(easy);
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : active) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
  }

  // False when the transfer cannot be set up.
  bool start(const Job& job, std::map<CURL*, std::unique_ptr<Transfer>>& active) {
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->maxBytes = limits.maxBytes;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
      ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, job.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectSeconds));
    set(CURLOPT_TIMEOUT_MS, milliseconds(limits.totalSeconds));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(limits.stallSeconds))));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    set(CURLOPT_USERAGENT, "gunsim");
    set(CURLOPT_WRITEFUNCTION, onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    set(CURLOPT_ERRORBUFFER, transfer->errorText);
    if (!ok || curl_multi_add_handle(multi, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      return false;
    }
    transfer->job = job;
    active.emplace(easy, std::move(transfer));
    return true;
  }

  Result finish(Transfer& transfer, CURL* easy, CURLcode code) {
    const Job& job = transfer.job;
    std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      return {job.id, tooLargeText(limits.maxBytes), {}, {}};
    }
    switch (code) {
      case CURLE_OK:
        break;
      case CURLE_OPERATION_TIMEDOUT:
        return {job.id, "timed out: " + detail, {}, {}};
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        return {job.id, "unreachable: " + detail, {}, {}};
      case CURLE_UNSUPPORTED_PROTOCOL:
        return {job.id, "unsupported address: " + detail, {}, {}};
      default:
        return {job.id, "download failed: " + detail, {}, {}};
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) return {job.id, "HTTP " + std::to_string(status), {}, {}};
    return {job.id, {}, std::move(transfer.body), {}};
  }

  Result readFile(const Job& job) {
    std::string body;
    std::string error = readFileInside(job.url, fileFolders, limits.maxBytes, body);
    return {job.id, std::move(error), std::move(body), {}};
  }

  Result decode(const Job& job, std::string body) {
    std::shared_ptr<Texture> texture;
    std::string error = decodePicture(codec, job.url, body, texture);
    if (!error.empty()) return {job.id, std::move(error), {}, {}};
    return {job.id, {}, std::move(body), std::move(texture)};
  }
};

CurlDownloads::CurlDownloads(ImageCodec& codec, DownloadLimits limits,
                             std::vector<std::string> fileFolders)
    : worker_(std::make_unique<Worker>(codec, limits, std::move(fileFolders))) {}

CurlDownloads::~CurlDownloads() {
  // Stop the worker first; whatever it finished is still handed over, the rest is cancelled.
  worker_->stop();
  // The thread is joined, so no further results can arrive and whatever stays in waiting_ after
  // this will never finish.
  poll();
  for (auto& [id, download] : waiting_) download->fail("cancelled");
}

std::shared_ptr<Download> CurlDownloads::fetchText(const std::string& url) {
  return fetch(url, false);
}

std::shared_ptr<Download> CurlDownloads::fetchImage(const std::string& url) {
  return fetch(url, true);
}

std::shared_ptr<Download> CurlDownloads::fetch(const std::string& url, bool image) {
  auto download = std::make_shared<Download>(url);
  unsigned long id = nextJob_++;
  waiting_.emplace(id, download);
  // Refusals are handed over in poll() like any other result, so callers see one behaviour.
  if (!isFileUrl(url) && !isWebUrl(url)) {
    worker_->deliver({id, "unsupported address: " + url, {}, {}});
  } else if (!worker_->multi) {
    // This catches "file:" addresses too: no thread is running, so a queued job would never be
    // taken.
    worker_->deliver({id, "download failed: libcurl could not start", {}, {}});
  } else {
    worker_->submit({id, url, image});
  }
  return download;
}

void CurlDownloads::poll() {
  // take() empties the list under the lock, and the downloads are settled with the lock released.
  for (Result& result : worker_->take()) {
    auto it = waiting_.find(result.id);
    if (it == waiting_.end()) continue;
    std::shared_ptr<Download> download = std::move(it->second);
    // Erased before the download is settled, so inFlight() no longer counts it by then.
    waiting_.erase(it);
    if (result.error.empty()) {
      download->finish(std::move(result.text), std::move(result.texture));
    } else {
      download->fail(std::move(result.error));
    }
  }
}

}  // namespace gunsim
