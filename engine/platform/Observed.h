// The platform as a trace sees it. Each wrapper forwards to the service its slot points at when
// called (the slot may be pointed elsewhere at any time) and reports what passes through it:
// values stored, addresses opened, downloads handed over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Events.h"
#include "engine/platform/Downloads.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/UrlOpener.h"

namespace gunsim {

using EventReport = std::function<void(Event)>;

// Every value set is reported as a store event: a number in value, a text in args.
class ObservedSettingsStore final : public SettingsStore {
 public:
  ObservedSettingsStore(SettingsStore* const& slot, EventReport report)
      : slot_(slot), report_(std::move(report)) {}

  std::optional<Setting> get(const std::string& key) const override { return slot_->get(key); }
  void set(const std::string& key, Setting value) override;
  void deleteKey(const std::string& key) override { slot_->deleteKey(key); }
  void save() override { slot_->save(); }
  bool finishSaving(double seconds) override { return slot_->finishSaving(seconds); }

 private:
  SettingsStore* const& slot_;
  EventReport report_;
};

// Every address that may be opened is reported as a url event, before it is opened.
class ObservedUrlOpener final : public UrlOpener {
 public:
  ObservedUrlOpener(UrlOpener* const& slot, EventReport report)
      : slot_(slot), report_(std::move(report)) {}
  void open(const std::string& url) override;

 private:
  UrlOpener* const& slot_;
  EventReport report_;
};

// Every download is reported as a download event in the poll that hands it over, with its
// error text (empty when it arrived whole).
class ObservedDownloads final : public Downloads {
 public:
  ObservedDownloads(Downloads* const& slot, EventReport report)
      : slot_(slot), report_(std::move(report)) {}
  std::shared_ptr<Download> fetchText(const std::string& url) override;
  std::shared_ptr<Download> fetchImage(const std::string& url) override;
  void poll() override;
  size_t inFlight() const override { return slot_->inFlight(); }

 private:
  std::shared_ptr<Download> watch(std::shared_ptr<Download> download);

  Downloads* const& slot_;
  EventReport report_;
  std::vector<std::shared_ptr<Download>> watched_;  // in the order they were started
};

}  // namespace gunsim
