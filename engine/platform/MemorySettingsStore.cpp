/*
 * Keeps settings in one map; get copies what find points at, so its result outlives a later set or
 * deleteKey.
 */
#include "engine/platform/MemorySettingsStore.h"

namespace gunsim {

std::optional<Setting> MemorySettingsStore::get(const std::string& key) const {
  const Setting* s = find(key);
  if (!s) return std::nullopt;
  return *s;
}

const Setting* MemorySettingsStore::find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace gunsim
