/*
 * Draws a picture in a forked child and brings the result back over a pipe, so a hang or crash
 * there becomes a ContentError in the caller. The child sends a fixed-size Reply, then either the
 * pixels or an error text. The parent reads both parts against one deadline, kills a child that is
 * late, reaps it and only then decides between texture and exception.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Error.h"
#include "engine/base/Stop.h"
#include "engine/content/yaml/ContentFiles.h"
#include "engine/content/yaml/Rasterize.h"
#include "engine/platform/ImageCodec.h"

namespace gunsim {

namespace {

// Sent as raw bytes, which works because both ends are the same forked program and share its
// layout.
struct Reply {
  int32_t ok = 0;
  int32_t width = 0, height = 0;
  int32_t errorLength = 0;
};

[[noreturn]] void drawInChild(int fd, const std::string& bytes, bool svg, unsigned seconds) {
  // Handlers the parent installed (a fuzzer's, a sanitizer's timer, the program's stop) must not
  // run here, and the child must not outlive a parent that died.
  for (int sig : {SIGALRM, SIGTERM, SIGINT}) ::signal(sig, SIG_DFL);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::alarm(seconds);
  DrawnPixels drawn = drawHere(bytes, svg);
  Reply reply;
  if (drawn.error.empty()) {
    reply.ok = 1;
    reply.width = drawn.width;
    reply.height = drawn.height;
    if (writeAll(fd, &reply, sizeof reply)) writeAll(fd, drawn.rgba.data(), drawn.rgba.size());
  } else {
    // The parent accepts a length of at most 500, so this cut and that check must change together.
    const std::string error = drawn.error.substr(0, 500);
    reply.errorLength = static_cast<int32_t>(error.size());
    writeAll(fd, &reply, sizeof reply);
    writeAll(fd, error.data(), error.size());
  }
  ::_exit(0);
}

// Reads n bytes from fd before the deadline; false on time-out, a stop request (both set
// `late`) or an early end.
bool readBefore(int fd, void* out, size_t n, std::chrono::steady_clock::time_point deadline,
                bool& late) {
  char* p = static_cast<char*>(out);
  while (n > 0) {
    if (stopSignal()) {
      late = true;
      return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    // Whole milliseconds are counted, so a remainder under 1 ms is already late.
    if (left <= 0) {
      late = true;
      return false;
    }
    pollfd pfd{fd, POLLIN, 0};
    int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left, INT32_MAX)));
    // Going round again after an interruption checks the stop signal and works out the time left
    // afresh.
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready == 0) continue;
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    // Zero means the writer is gone; `late` stays false, so the caller can tell an early end from
    // a time-out.
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

std::shared_ptr<Texture> drawPixels(const std::string& bytes, bool svg, const std::string& source,
                                    double seconds) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw ContentError("cannot rasterize " + source + ": " + std::strerror(errno));
  // Fires after the parent's own deadline: 2.5 s gives ceil 3 + 1 = 4 s.
  unsigned alarmSeconds = static_cast<unsigned>(std::ceil(seconds)) + 1;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw ContentError("cannot rasterize " + source + ": " + std::strerror(errno));
  }
  // Each side closes the end it does not use. If the parent kept its write end, a dead child would
  // not show as end of file.
  if (child == 0) {
    ::close(fds[0]);
    drawInChild(fds[1], bytes, svg, alarmSeconds);
  }
  ::close(fds[1]);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  bool late = false;
  Reply reply;
  std::shared_ptr<Texture> texture;
  std::string error;
  if (readBefore(fds[0], &reply, sizeof reply, deadline, late)) {
    // The size is checked before memory is allocated for it.
    if (reply.ok && pictureFits(reply.width, reply.height)) {
      texture = Texture::make(reply.width, reply.height, source);
      if (!readBefore(fds[0], texture->rgba.data(), texture->rgba.size(), deadline, late))
        texture.reset();
    } else if (!reply.ok && reply.errorLength >= 0 && reply.errorLength <= 500) {
      error.resize(static_cast<size_t>(reply.errorLength));
      if (!readBefore(fds[0], error.data(), error.size(), deadline, late)) error.clear();
      if (error.empty()) error = "the rasterizer gave no reason";
    }
  }
  ::close(fds[0]);
  // Must come before the wait, which would otherwise last until the child ended by itself.
  if (late) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Tested before `late`, since a stop sets that too and would be reported as a time-out.
  if (stopSignal())
    throw ContentError("rasterizing " + source + " was stopped by signal " +
                       std::to_string(stopSignal()));
  if (late) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    throw ContentError("cannot rasterize " + source + ": it took longer than " + buf + " s");
  }
  if (texture) return texture;
  if (error.empty())
    error = WIFSIGNALED(status)
                ? std::string("the rasterizer died of signal ") + std::to_string(WTERMSIG(status))
                : "the rasterizer stopped early";
  throw ContentError("cannot read image " + source + ": " + error);
}

}  // namespace gunsim
