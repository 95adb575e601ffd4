/*
 * Builds typed reads on top of the store's get. getInt and getString answer with the fallback when
 * the key is missing or holds the other kind, and change nothing. takeCount is stricter: it moves
 * a value that is no count to another key, so the next read finds none.
 */
#include "engine/platform/SettingsStore.h"

#include <charconv>
#include <limits>

#include "engine/base/Log.h"

namespace gunsim {

namespace {

// A whole number from 0, written plainly: digits only, as a store or a person would write it.
std::optional<std::int64_t> countOf(const Setting& value) {
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value)) {
    if (*n >= 0) return *n;
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, n);
  // from_chars reads "-0" as 0 and stops quietly at the x in "12x", so the sign and the stop
  // position are checked too; a number too big for 64 bits sets error.
  if (text.empty() || text[0] == '-' || error != std::errc() || stop != end) return std::nullopt;
  return n;
}

std::string describe(const Setting& value) {
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
  return "the text '" + std::get<std::string>(value) + "'";
}

}  // namespace

int SettingsStore::getInt(const std::string& key, int fallback) const {
  std::optional<Setting> value = get(key);
  const std::int64_t* n = value ? std::get_if<std::int64_t>(&*value) : nullptr;
  // Checked before the cast, so 3000000000 gives the fallback instead of a wrapped number.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(*n);
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
  std::optional<Setting> value = get(key);
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? *text : fallback;
}

std::optional<std::int64_t> SettingsStore::takeCount(const std::string& key) {
  std::optional<Setting> value = get(key);
  if (!value) return std::nullopt;
  if (std::optional<std::int64_t> count = countOf(*value)) return count;
  std::string aside;
  // Takes the first free name, so with "gold.broken-1" present "gold" moves to "gold.broken-2" and
  // the earlier value survives.
  for (int n = 1; aside.empty() || hasKey(aside); ++n) aside = key + ".broken-" + std::to_string(n);
  set(aside, *value);
  deleteKey(key);
  Log::warning("settings: " + key + " holds " + describe(*value) +
               ", which is no count; moved it to " + aside);
  return std::nullopt;
}

}  // namespace gunsim
