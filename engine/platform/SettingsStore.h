// The persistent key-value store of integers and texts. Values set are seen at once; save()
// makes them last across runs. A value of the other kind under a key reads as the default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace gunsim {

// A stored value: a 64-bit integer or a text.
using Setting = std::variant<std::int64_t, std::string>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // ---- What a store keeps ----
  // The value under key; empty when there is none.
  virtual std::optional<Setting> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, Setting value) = 0;
  virtual void deleteKey(const std::string& key) = 0;
  // Makes every value set so far last. It may return before they reach the disk (see
  // finishSaving); errors are logged and the values stay set in the run, to be saved again.
  virtual void save() = 0;
  // Waits at most `seconds` for every save so far to reach the disk; true when it has.
  virtual bool finishSaving(double seconds) = 0;

  // ---- Integers and texts ----
  // An integer in int's range; anything else under the key, or nothing, reads as fallback.
  int getInt(const std::string& key, int fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  bool hasKey(const std::string& key) const { return get(key).has_value(); }
  void setInt(const std::string& key, int value) { set(key, std::int64_t{value}); }
  void setString(const std::string& key, const std::string& value) { set(key, value); }

  // ---- Counts: whole numbers from 0 to the largest 64-bit one ----
  // The count under key. An integer, or a text of a whole number (other programs and older
  // files keep numbers as texts), reads as that number. A value that cannot be a count is moved
  // to key + ".broken-N", with a warning, so that nothing overwrites it; then, as with no value,
  // nothing is returned.
  std::optional<std::int64_t> takeCount(const std::string& key);
  void setCount(const std::string& key, std::int64_t value) { set(key, value); }
};

}  // namespace gunsim
