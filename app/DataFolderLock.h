// The program's hold on its data folder: an exclusive lock on a file in it, kept for the
// program's life, so that two programs on one folder never write over each other's settings and
// bullet total. The holder writes its process id into the file, for the other to name it.
#pragma once

#include <filesystem>

namespace gunsim {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "gunsim.lock";

  // Takes the lock on folder/gunsim.lock without waiting. A lock file that cannot be made (a
  // folder that cannot be written) holds nothing back: the store reports its own trouble.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False when another program holds the folder.
  bool held() const { return held_; }
  // The process id the holder wrote; 0 when it cannot be read.
  long holder() const { return holder_; }

 private:
  int fd_ = -1;
  bool held_ = true;
  long holder_ = 0;
};

}  // namespace gunsim
