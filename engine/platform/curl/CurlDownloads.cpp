/*
 * Runs downloads as numbered jobs shared between two threads. fetch() keeps the Download in
 * waiting_ under its number and queues a Job, or posts a refusal straight to the results. The
 * worker loop empties the queue, reads local files itself, gives web addresses to one curl multi
 * handle, and posts a Result under the same number. poll() takes the results and settles the
 * matching Downloads, so the worker never touches a Download. Only queue, results and stopping
 * change hands, under the mutex, and the worker must be joined before the destructor settles what
 * is left.
 */
#include "engine/platform/curl/CurlDownloads.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <deque>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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
  // Empty means success; poll() decides by this alone, so a failure must carry some text.
  std::string error;
  std::string text;
  std::shared_ptr<Texture> texture;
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

// Only the address is lowercased, so the scheme must be given in lower case. The cast matters
// because tolower is undefined for negative char values.
bool hasSchemeNoCase(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

bool isFileUrl(std::string_view url) {
  return hasSchemeNoCase(url, "file:");
}

bool isWebUrl(std::string_view url) {
  return hasSchemeNoCase(url, "http://") || hasSchemeNoCase(url, "https://");
}

std::string tooLargeText(size_t maxBytes) {
  return "too large (more than " + std::to_string(maxBytes) + " bytes)";
}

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
  CURLM* multi = nullptr;

  std::mutex mutex;
  std::deque<Job> queue;        // guarded by mutex
  std::vector<Result> results;  // guarded by mutex
  bool stopping = false;        // guarded by mutex
  std::thread thread;

  Worker(ImageCodec& c, DownloadLimits l) : codec(c), limits(l) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    // Started last, since run() uses multi from its first round. Without a multi handle there is
    // no thread, and fetch() refuses every job.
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

  std::vector<Result> take() {
    std::lock_guard lock(mutex);
    return std::exchange(results, {});
  }

  // The worker thread. It sleeps in curl_multi_poll, which submit() and the destructor wake.
  void run() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<Job> jobs;
      {
        std::lock_guard lock(mutex);
        // Jobs still queued at this point are never started; the CurlDownloads destructor fails
        // their downloads.
        if (stopping) break;
        // The whole queue is taken in one swap, so the mutex is free during file reads and network
        // work and submit() never waits for them.
        jobs.swap(queue);
      }
      for (Job& job : jobs) {
        if (isFileUrl(job.url)) {
          deliver(readFile(job));
        } else {
          start(std::move(job), active);
        }
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Removing the handle invalidates msg, so the handle and the result code are copied out
        // first.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, easy);
        auto it = active.find(easy);
        if (it != active.end()) {
          // finish() still asks the easy handle for its HTTP status, so the handle is cleaned up
          // only afterwards.
          deliver(finish(*it->second, easy, code));
          active.erase(it);
        }
        curl_easy_cleanup(easy);
      }
      // The second is only an upper bound: socket activity, a libcurl timer or a wake-up ends the
      // sleep sooner. A wake-up sent before this call is remembered, so a job queued since the
      // swap is not left waiting.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles go before the map frees the transfers whose buffers they point into.
    for (auto& [easy, transfer] : active) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
  }

  void start(Job job, std::map<CURL*, std::unique_ptr<Transfer>>& active) {
    CURL* easy = curl_easy_init();
    if (!easy) {
      deliver({job.id, "download failed: out of memory", {}, {}});
      return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->maxBytes = limits.maxBytes;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
      // After the first failure the remaining options are skipped, and the one check below covers
      // them all.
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
      deliver({job.id, "download failed: this libcurl lacks a needed option", {}, {}});
      return;
    }
    // Moved only now, because the failure path above still needs the job's number.
    transfer->job = std::move(job);
    active.emplace(easy, std::move(transfer));
  }

  Result finish(Transfer& transfer, CURL* easy, CURLcode code) {
    const Job& job = transfer.job;
    // libcurl does not fill the buffer for every error, so its general text for the code stands in
    // when it is empty.
    std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    // Tested before the switch, where an abort by onBody would end up as a general failure.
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
    // libcurl counts a 404 page as a successful transfer, so the status is checked here; 200 to
    // 299 pass.
    if (status < 200 || status >= 300) return {job.id, "HTTP " + std::to_string(status), {}, {}};
    return complete(job, std::move(transfer.body));
  }

  Result readFile(const Job& job) {
    // Drops the five characters of "file:", so "file:/data/a.txt" gives "/data/a.txt".
    std::string path = job.url.substr(5);
    // Non-blocking so that a named pipe cannot hold the worker; it is refused just below. A
    // symbolic link is not followed: the game reads its own files this way, and a link put in
    // place of one must not lead it elsewhere.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
      const int err = errno;
      const std::string why =
          err == ELOOP ? "a symbolic link, not followed" : std::system_category().message(err);
      return {job.id, "cannot read " + path + ": " + why, {}, {}};
    }
    struct stat st;
    // Asks about the open descriptor rather than the path, so what is checked is what gets read.
    // Folders also open for reading and are turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return {job.id, "cannot read " + path + ": not a file", {}, {}};
    }
    std::string body;
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        ::close(fd);
        return {job.id, "cannot read " + path + ": " + std::system_category().message(err), {}, {}};
      }
      if (n == 0) break;
      // Counted while reading, so a file that grows meanwhile is still held to the limit. Exactly
      // maxBytes is allowed.
      if (body.size() + static_cast<size_t>(n) > limits.maxBytes) {
        ::close(fd);
        return {job.id, tooLargeText(limits.maxBytes), {}, {}};
      }
      body.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return complete(job, std::move(body));
  }

  // A body that arrived whole: the text, and for an image its decoded picture too.
  Result complete(const Job& job, std::string body) {
    if (!job.image) return {job.id, {}, std::move(body), {}};
    std::vector<uint8_t> bytes(body.begin(), body.end());
    std::string error;
    std::shared_ptr<Texture> texture = codec.decodePng(bytes, error);
    // A codec that gives no reason gets a default text, as an empty error would pass for success.
    if (!texture) return {job.id, error.empty() ? "not a PNG picture" : error, {}, {}};
    texture->source = job.url;
    return {job.id, {}, std::move(body), std::move(texture)};
  }
};

CurlDownloads::CurlDownloads(ImageCodec& codec, DownloadLimits limits)
    : worker_(std::make_unique<Worker>(codec, limits)) {}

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
