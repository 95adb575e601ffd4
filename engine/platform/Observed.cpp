#include "engine/platform/Observed.h"

namespace gunsim {

void ObservedSettingsStore::set(const std::string& key, Setting value) {
  Event e{EventKind::Store, {}, key, 0, {}};
  if (const std::int64_t* n = std::get_if<std::int64_t>(&value))
    e.value = static_cast<double>(*n);
  else
    e.args = {std::get<std::string>(value)};
  slot_->set(key, std::move(value));
  report_(std::move(e));
}

void ObservedUrlOpener::open(const std::string& url) {
  // Reported first, so a trace shows the address even when the system fails to open it.
  if (isOpenableUrl(url)) report_(Event{EventKind::Url, {}, url, 0, {}});
  slot_->open(url);
}

std::shared_ptr<Download> ObservedDownloads::fetchText(const std::string& url) {
  return watch(slot_->fetchText(url));
}

std::shared_ptr<Download> ObservedDownloads::fetchImage(const std::string& url) {
  return watch(slot_->fetchImage(url));
}

std::shared_ptr<Download> ObservedDownloads::watch(std::shared_ptr<Download> download) {
  if (download) watched_.push_back(download);
  return download;
}

void ObservedDownloads::poll() {
  slot_->poll();
  // Taken out before reporting, so a listener that starts a download cannot disturb the list.
  std::vector<std::shared_ptr<Download>> done;
  std::erase_if(watched_, [&](const std::shared_ptr<Download>& d) {
    if (!d->done()) return false;
    done.push_back(d);
    return true;
  });
  for (const auto& d : done) {
    std::vector<std::string> error;
    if (!d->error().empty()) error.push_back(d->error());
    report_(Event{EventKind::Download, {}, d->url(), 0, std::move(error)});
  }
}

}  // namespace gunsim
