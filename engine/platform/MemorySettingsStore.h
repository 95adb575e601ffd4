// A settings store in memory: a world's store until a real one is given, what tests use, and the
// values the SQLite store keeps for the run. save() only counts.
#pragma once

#include <map>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace gunsim {

class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<Setting> get(const std::string& key) const override;
  void set(const std::string& key, Setting value) override { values_[key] = std::move(value); }
  void deleteKey(const std::string& key) override { values_.erase(key); }
  void save() override { ++saves; }
  bool finishSaving(double) override { return true; }

  // The value under key, without a copy; null when there is none.
  const Setting* find(const std::string& key) const;

  int saves = 0;

 private:
  std::map<std::string, Setting> values_;
};

}  // namespace gunsim
