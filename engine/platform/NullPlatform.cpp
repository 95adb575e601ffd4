/*
 * Stands in for the platform: downloads stay in flight until a poll fails them, and accepted
 * addresses are only recorded.
 */
#include "engine/platform/NullPlatform.h"

#include <ctime>

#include "engine/base/Log.h"

namespace gunsim {

std::shared_ptr<Download> NullDownloads::fetchText(const std::string& url) {
  auto d = std::make_shared<Download>(url);
  pending_.push_back(d);
  return d;
}

void NullDownloads::poll() {
  for (auto& d : pending_) d->fail("no network in this run");
  pending_.clear();
}

void RecordingUrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    Log::warning("refused to open " + url);
    return;
  }
  opened.push_back(url);
}

CalendarDate BasicApplication::today() const {
  if (today_) return *today_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace gunsim
