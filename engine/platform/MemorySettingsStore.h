// A settings store in memory: what tests use, and the fallback when no file can be had.
// save() only counts.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/platform/SettingsStore.h"

namespace gunsim {

class MemorySettingsStore final : public SettingsStore {
 public:
  int getInt(const std::string& key, int fallback = 0) const override;
  std::string getString(const std::string& key, const std::string& fallback = {}) const override;
  bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void setInt(const std::string& key, int value) override { values_[key] = value; }
  void setString(const std::string& key, const std::string& value) override {
    values_[key] = value;
  }
  void deleteKey(const std::string& key) override { values_.erase(key); }
  void save() override { ++saves; }

  int saves = 0;

 private:
  std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace gunsim
