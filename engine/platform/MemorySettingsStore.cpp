/*
 * Looks settings up in a map whose values hold either an int or a string. Nothing is converted:
 * getInt on a stored string "5" returns the fallback, just as for a missing key.
 */
#include "engine/platform/MemorySettingsStore.h"

namespace gunsim {

int MemorySettingsStore::getInt(const std::string& key, int fallback) const {
  const Setting* s = find(key);
  const int* v = s ? std::get_if<int>(s) : nullptr;
  return v ? *v : fallback;
}

std::string MemorySettingsStore::getString(const std::string& key,
                                           const std::string& fallback) const {
  const Setting* s = find(key);
  const std::string* v = s ? std::get_if<std::string>(s) : nullptr;
  return v ? *v : fallback;
}

const MemorySettingsStore::Setting* MemorySettingsStore::find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace gunsim
