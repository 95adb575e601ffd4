// The settings store kept in an SQLite file. Values live in a MemorySettingsStore for the run;
// save() hands the changed ones to a writer thread, which commits them in one transaction, so
// that a frame never waits on the disk or on another program's lock, and after a crash or a
// kill the file holds the last commit whole. Where there are no threads (the browser), save()
// commits at once. A commit that fails (the file locked by another
// connection, a full disk) is tried again later; the values stay pending until one succeeds.
// A file that is not a valid store is set aside (renamed to <path>.broken-<n>) and a fresh one
// is used.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"

namespace gunsim {

class SqliteSettingsStore final : public SettingsStore {
 public:
  // The usual file name inside the data folder.
  static constexpr const char* kFileName = "settings.db";

  struct Options {
    // Reads the file and never writes it, for a program that does not own the data folder:
    // save() keeps nothing and a broken file stays where it is.
    bool readOnly = false;
    // The SQLite file system to open the file with; empty for the usual one.
    std::string vfs;
    // Milliseconds a commit waits for another connection's lock before it gives up for now.
    int busyMillis = 10;
    // Seconds from a failed commit to the next try (much sooner while finishSaving waits).
    double retrySeconds = 0.25;
    // Seconds the destructor waits for the last commit.
    double endSeconds = 2;
    // Called after each commit that succeeded, on the thread that made it: where the file must
    // be copied on to be kept (the browser's storage).
    std::function<void()> committed;
  };

  // Opens or creates the store at path. Never throws: a store that cannot be opened at all is
  // logged, and the values then last for the run only.
  explicit SqliteSettingsStore(std::string path) : SqliteSettingsStore(std::move(path), {}) {}
  SqliteSettingsStore(std::string path, Options options);
  // Waits up to endSeconds for what was saved; what is still pending then is logged as lost.
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<Setting> get(const std::string& key) const override { return values_.get(key); }
  void set(const std::string& key, Setting value) override;
  void deleteKey(const std::string& key) override;
  // Never blocks on the disk: the changed values are queued for the writer.
  void save() override;
  bool finishSaving(double seconds) override;

  // False when no file backs the store (it could not be opened or created).
  bool persistent() const { return db_ != nullptr; }
  bool readOnly() const { return options_.readOnly; }
  const std::string& path() const { return path_; }

 private:
  struct Db;
  struct Writer;

  // Writes the writer's failures to the log, on the calling (frame) thread.
  void reportFailures();

  std::string path_;
  Options options_;
  std::unique_ptr<Db> db_;
  std::unique_ptr<Writer> writer_;
  MemorySettingsStore values_;
  // The keys changed since the last save: each is written as it stands then, or deleted if gone.
  std::set<std::string> dirty_;
};

}  // namespace gunsim
