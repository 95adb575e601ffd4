// The settings store kept in an SQLite file. Values live in a MemorySettingsStore for the run;
// save() writes the changed ones in one transaction, so after a crash or a kill the file holds the
// last save whole.
// A file that is not a valid store is set aside (renamed to <path>.broken-<n>) and a fresh one
// is used.
#pragma once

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

  // Opens or creates the store at path. Never throws: a store that cannot be opened at all is
  // logged, and the values then last for the run only.
  explicit SqliteSettingsStore(std::string path);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int getInt(const std::string& key, int fallback = 0) const override {
    return values_.getInt(key, fallback);
  }
  std::string getString(const std::string& key, const std::string& fallback = {}) const override {
    return values_.getString(key, fallback);
  }
  bool hasKey(const std::string& key) const override { return values_.hasKey(key); }
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  void save() override;

  // False when no file backs the store (it could not be opened or created).
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  struct Db;

  std::string path_;
  std::unique_ptr<Db> db_;
  MemorySettingsStore values_;
  // The keys changed since the last save: each is written as it stands then, or deleted if gone.
  std::set<std::string> dirty_;
};

}  // namespace gunsim
