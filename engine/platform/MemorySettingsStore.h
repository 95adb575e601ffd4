// A settings store in memory: a world's store until a real one is given, what tests use, and the
// values the SQLite store keeps for the run. save() only counts.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/platform/SettingsStore.h"

namespace gunsim {

class MemorySettingsStore final : public SettingsStore {
 public:
  using Setting = std::variant<int, std::string>;

  int getInt(const std::string& key, int fallback = 0) const override;
  std::string getString(const std::string& key, const std::string& fallback = {}) const override;
  bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void setInt(const std::string& key, int value) override { values_[key] = value; }
  void setString(const std::string& key, const std::string& value) override {
    values_[key] = value;
  }
  void deleteKey(const std::string& key) override { values_.erase(key); }
  void save() override { ++saves; }

  // The value under key, of either type; null when there is none.
  const Setting* find(const std::string& key) const;

  int saves = 0;

 private:
  std::map<std::string, Setting> values_;
};

}  // namespace gunsim
