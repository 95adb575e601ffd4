/*
 * Takes a non-blocking flock on a file in the folder and writes or reads a process id there.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace gunsim {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::string path = (folder / kFileName).string();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
      // The id only names us to another program; the lock holds without it.
    }
    return;
  }
  // Only a lock held elsewhere clears held_; errno must be read before pread can change it.
  held_ = errno != EWOULDBLOCK;
  char text[32] = {};
  ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
  if (n > 0) std::from_chars(text, text + n, holder_);
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gunsim
