// The settings store kept in an SQLite file. Values live in memory for the run; save() writes the
// changed ones in one transaction, so after a crash or a kill the file holds the last save whole.
// A file that is not a valid store is set aside (renamed to <path>.broken-<n>) and a fresh one
// is used.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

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

  int getInt(const std::string& key, int fallback = 0) const override;
  std::string getString(const std::string& key, const std::string& fallback = {}) const override;
  bool hasKey(const std::string& key) const override;
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  void save() override;

  // False when no file backs the store (it could not be opened or created).
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, std::string>;
  struct Db;

  void set(const std::string& key, Value value);

  std::string path_;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value> values_;
  // Changes since the last save; nullopt marks a deleted key.
  std::map<std::string, std::optional<Value>> dirty_;
};

}  // namespace gunsim
