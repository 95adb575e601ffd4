#include "engine/content/yaml/ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Error.h"

namespace fs = std::filesystem;

namespace gunsim {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string sizeText(size_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB"
                             : std::to_string(bytes >> 10) + " KB";
}

}  // namespace

std::string readRegularFile(const fs::path& path, size_t maxBytes, const std::string& shown) {
  // Non-blocking, so that opening a FIFO returns at once; fstat then tells what was opened, with
  // no gap between looking and reading.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (f.fd < 0) throw ContentError("cannot read " + shown + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw ContentError(shown + " is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    throw ContentError(shown + " is larger than " + sizeText(maxBytes));
  std::string out(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ContentError("cannot read " + shown + ": " + std::strerror(errno));
    if (n == 0) break;  // it shrank while we read
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

fs::path fileInside(const fs::path& root, const std::string& rel) {
  fs::path p(rel);
  if (rel.empty() || p.is_absolute()) throw ContentError(rel + " is not a path inside the content");
  for (const fs::path& part : p)
    if (part == "..") throw ContentError(rel + " climbs out of the content folder");
  fs::path full = root / p;
  // A link may still lead out; what it leads to must lie in the folder too.
  std::error_code fileError, rootError;
  fs::path real = fs::weakly_canonical(full, fileError);
  fs::path base = fs::weakly_canonical(root, rootError);
  if (fileError || rootError) return full;  // reading it will say what is wrong
  auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  if (b != base.end()) throw ContentError(rel + " leads out of the content folder");
  return full;
}

bool writeAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace gunsim
