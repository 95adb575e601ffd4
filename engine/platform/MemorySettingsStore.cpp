#include "engine/platform/MemorySettingsStore.h"

namespace gunsim {

int MemorySettingsStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string MemorySettingsStore::getString(const std::string& key,
                                           const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

}  // namespace gunsim
