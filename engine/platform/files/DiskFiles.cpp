/*
 * Keeps named files directly inside one private folder, replacing each file whole through a
 * temporary and a rename. The names passed to the class's methods go through one plain-name check
 * before a path is built, and those methods report failure by their return value rather than by
 * throwing. The folder path is fixed at construction without trailing slashes, so joining it to a
 * name takes exactly one. The free functions at the end choose the default folder and tighten an
 * existing one, and do not need a DiskFiles object.
 */
#include "engine/platform/files/DiskFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/base/Log.h"

namespace gunsim {

namespace {

std::string errnoText(int err) {
  return std::system_category().message(err);
}

// mkdir -p with an explicit mode, so a strict or odd umask cannot loosen or break it.
bool makeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) return false;
  // EEXIST counts as success because another process may have made the folder since the stat
  // above.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::chmod(path.c_str(), 0700) == 0;
}

// write() may take fewer bytes than asked: of 10 bytes with 4 taken, the next turn starts at
// offset 4 with 6 left. A signal before any byte is written just repeats the call.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A lone "/" stays as it is, while "/data//" becomes "/data".
std::string stripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// ".." is refused anywhere in the name, so "a..b" fails too. A NUL would cut the path short once
// it is passed on as a C string.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

DiskFiles::DiskFiles(std::string folder) : folder_(stripTrailingSlashes(std::move(folder))) {
  if (!makeFolders(folder_)) {
    Log::error("files: cannot create the data folder " + folder_ + ": " + errnoText(errno));
  }
}

bool DiskFiles::write(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (!isPlainFileName(name)) {
    Log::warning("files: refused to write a file named \"" + name + "\"");
    return false;
  }
  // The temporary lives beside the target so the rename stays on one file system, and a
  // reader never sees half a file: it gets the old one or the new one.
  static std::atomic<unsigned> counter{0};
  std::string target = folder_ + "/" + name;
  // The process id and the counter keep concurrent writers, in this process or another, off each
  // other's temporaries; O_EXCL makes the open fail if the name is taken all the same.
  std::string temp = folder_ + "/.tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + "-" + name;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::error("files: cannot write " + target + ": " + errnoText(errno));
    return false;
  }
  bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // Saved now, since close and unlink below may change errno before it is logged.
  int err = errno;
  // close comes first in the condition so that the descriptor is released even when writing
  // failed.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::error("files: cannot write " + target + ": " + errnoText(err));
    return false;
  }
  // The rename itself only lasts once the folder is flushed.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// An empty file gives an empty vector; nullopt means it could not be opened or read to its end.
std::optional<std::vector<uint8_t>> DiskFiles::read(const std::string& name) const {
  if (!isPlainFileName(name)) {
    Log::warning("files: refused to read a file named \"" + name + "\"");
    return std::nullopt;
  }
  // A link planted in place of a file of ours is not ours to read.
  int fd = ::open((folder_ + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool DiskFiles::exists(const std::string& name) const {
  if (!isPlainFileName(name)) {
    Log::warning("files: refused to look for a file named \"" + name + "\"");
    return false;
  }
  struct stat st;
  // lstat does not follow links, so a symbolic link or a folder under this name counts as absent.
  return ::lstat((folder_ + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DiskFiles::remove(const std::string& name) {
  if (!isPlainFileName(name)) {
    Log::warning("files: refused to remove a file named \"" + name + "\"");
    return false;
  }
  return ::unlink((folder_ + "/" + name).c_str()) == 0;
}

std::string defaultDataFolder() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return stripTrailingSlashes(xdg) + "/gunsim";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) home = "/tmp";
  return stripTrailingSlashes(home) + "/.local/share/gunsim";
}

bool prepareDataFolder(const std::string& folder, const std::vector<std::string>& files) {
  const std::string root = stripTrailingSlashes(folder);
  // One left by an older version, or by a loose umask, is made private too.
  if (!makeFolders(root) || ::chmod(root.c_str(), 0700) != 0) {
    Log::error("files: cannot create the data folder " + root + ": " + errnoText(errno));
    return false;
  }
  for (const std::string& name : files) {
    const std::string path = root + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    // Renaming moves the link itself and leaves its target untouched.
    if (S_ISLNK(st.st_mode)) {
      if (::rename(path.c_str(), (path + ".link").c_str()) != 0) {
        Log::error("files: " + path +
                   " is a symbolic link that cannot be moved aside: " + errnoText(errno));
        return false;
      }
      Log::warning("files: " + path + " was a symbolic link; moved aside to " + name +
                   ".link, not followed");
    } else if (S_ISREG(st.st_mode)) {
      ::chmod(path.c_str(), 0600);
    }
  }
  return true;
}

}  // namespace gunsim
