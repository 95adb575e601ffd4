// The persistent key-value store of integers and texts. Values set are seen at once; save()
// makes them last across runs. A value of the other type under a key reads as the default.
#pragma once

#include <string>

namespace gunsim {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int getInt(const std::string& key, int fallback = 0) const = 0;
  virtual std::string getString(const std::string& key, const std::string& fallback = {}) const = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void deleteKey(const std::string& key) = 0;
  // Commits every value set so far, durably. Errors are logged; the values stay set in the run.
  virtual void save() = 0;
};

}  // namespace gunsim
