#include "engine/platform/files/FileInside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/platform/DownloadRules.h"

namespace gunsim {

namespace {

std::string errnoText(int err) {
  return std::system_category().message(err);
}

// Opens an absolute path for reading when it lies inside one of the folders, a component at a
// time from the folder down, so that neither ".." nor a link (to a file or a folder) leads out.
// -1 with the reason otherwise.
int openInside(const std::string& path, const std::vector<std::string>& folders, std::string& why) {
  if (path.empty() || path[0] != '/') {
    why = "not an absolute path";
    return -1;
  }
  for (const std::string& folder : folders) {
    if (folder.empty() || path.compare(0, folder.size() + 1, folder + "/") != 0) continue;
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
      why = errnoText(errno);
      return -1;
    }
    std::string_view rest = std::string_view(path).substr(folder.size() + 1);
    while (dir >= 0) {
      const size_t slash = rest.find('/');
      const std::string part(rest.substr(0, slash));
      const bool last = slash == std::string_view::npos;
      if (part == "..") {
        why = "\"..\" is not followed";
        ::close(dir);
        return -1;
      }
      int next =
          part.empty() || part == "."
              ? ::dup(dir)
              : ::openat(dir, part.c_str(),
                         O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (last ? O_NONBLOCK : O_DIRECTORY));
      const int err = errno;
      ::close(dir);
      if (next < 0) {
        why = err == ELOOP || (err == ENOTDIR && !last) ? "a symbolic link, not followed"
                                                        : errnoText(err);
        return -1;
      }
      if (last) return next;
      dir = next;
      rest.remove_prefix(slash + 1);
    }
  }
  why = "outside the game's folders";
  return -1;
}

}  // namespace

std::string readFileInside(const std::string& url, const std::vector<std::string>& folders,
                           size_t maxBytes, std::string& body) {
  const std::string path = url.substr(5);
  // Non-blocking so that a named pipe cannot hold the reader; it is refused just below. The
  // game reads its own files this way, and nothing put in their place may lead it elsewhere.
  std::string why;
  int fd = openInside(path, folders, why);
  if (fd < 0) return "cannot read " + path + ": " + why;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return "cannot read " + path + ": not a file";
  }
  body.clear();
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      body.clear();
      return "cannot read " + path + ": " + errnoText(err);
    }
    if (n == 0) break;
    if (body.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      body.clear();
      return tooLargeText(maxBytes);
    }
    body.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return {};
}

}  // namespace gunsim
