// The troubles a settings store meets while frames run, for the store's tests: another
// connection holding the write lock, and an SQLite file system that is the usual one except that
// every sync of a file first sleeps for a while, as a slow or busy disk does (kSlowSyncVfs).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace gunsim::test {

inline constexpr const char* kSlowSyncVfs = "gunsim-slow-sync";

struct SlowSync {
  std::atomic<int> millis{0};  // how long each sync sleeps
  std::atomic<int> syncs{0};   // syncs done so far
};

inline SlowSync& slowSync() {
  static SlowSync state;
  return state;
}

namespace slowvfs {

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // the usual file system's file, allocated right after this one
};

inline sqlite3_file* real(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}
inline sqlite3_vfs* realVfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

inline int sync(sqlite3_file* f, int flags) {
  std::this_thread::sleep_for(std::chrono::milliseconds(slowSync().millis.load()));
  ++slowSync().syncs;
  return real(f)->pMethods->xSync(real(f), flags);
}

inline const sqlite3_io_methods* methods() {
  static const sqlite3_io_methods m = [] {
    sqlite3_io_methods io{};
    io.iVersion = 3;
    io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xRead(real(f), p, n, at);
    };
    io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xWrite(real(f), p, n, at);
    };
    io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return real(f)->pMethods->xTruncate(real(f), size);
    };
    io.xSync = sync;
    io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    io.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
    };
    io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    io.xShmUnmap = [](sqlite3_file* f, int del) {
      return real(f)->pMethods->xShmUnmap(real(f), del);
    };
    io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
      return real(f)->pMethods->xFetch(real(f), at, n, p);
    };
    io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
      return real(f)->pMethods->xUnfetch(real(f), at, p);
    };
    return io;
  }();
  return &m;
}

}  // namespace slowvfs

// Registers the file system once; later calls do nothing.
inline void registerSlowSyncVfs() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs* usual = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v{};
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(slowvfs::File)) + usual->szOsFile;
    v.mxPathname = usual->mxPathname;
    v.zName = kSlowSyncVfs;
    v.pAppData = usual;
    v.xOpen = [](sqlite3_vfs* self, const char* name, sqlite3_file* f, int flags, int* out) {
      auto* file = reinterpret_cast<slowvfs::File*>(f);
      file->real = reinterpret_cast<sqlite3_file*>(file + 1);
      sqlite3_vfs* r = slowvfs::realVfs(self);
      int rc = r->xOpen(r, name, file->real, flags, out);
      file->base.pMethods = file->real->pMethods ? slowvfs::methods() : nullptr;
      return rc;
    };
    v.xDelete = [](sqlite3_vfs* self, const char* name, int sync) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xDelete(r, name, sync);
    };
    v.xAccess = [](sqlite3_vfs* self, const char* name, int flags, int* out) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xAccess(r, name, flags, out);
    };
    v.xFullPathname = [](sqlite3_vfs* self, const char* name, int n, char* out) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xFullPathname(r, name, n, out);
    };
    v.xRandomness = [](sqlite3_vfs* self, int n, char* out) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xRandomness(r, n, out);
    };
    v.xSleep = [](sqlite3_vfs* self, int micros) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xSleep(r, micros);
    };
    v.xCurrentTime = [](sqlite3_vfs* self, double* out) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xCurrentTime(r, out);
    };
    v.xGetLastError = [](sqlite3_vfs* self, int n, char* out) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xGetLastError(r, n, out);
    };
    v.xCurrentTimeInt64 = [](sqlite3_vfs* self, sqlite3_int64* out) {
      sqlite3_vfs* r = slowvfs::realVfs(self);
      return r->xCurrentTimeInt64(r, out);
    };
    return v;
  }();
  // SQLite keeps the pointer, so it is the static that is registered.
  static const int registered = sqlite3_vfs_register(&vfs, 0);
  (void)registered;
}

// Another connection that holds the write lock until it is let go.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() { release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

struct StoreTrouble {
  const char* name;
  bool locked;     // a WriteLock is held while the frames run
  int syncMillis;  // how long each sync of the slow file system sleeps
};

inline constexpr StoreTrouble kStoreTroubles[] = {
    {"another connection holds the write lock", true, 0},
    {"every sync of the disk takes 150 ms", false, 150},
};

}  // namespace gunsim::test
