/*
 * Queues sign-in and score completions instead of running them inside the request. A poll delivers
 * the queued score results whatever autoComplete says, but completes sign-ins only when it is set.
 */
#include "engine/host/RecordingGameServices.h"

namespace gunsim {

void RecordingGameServices::signIn(std::function<void(bool)> done) {
  pendingSignIns_.push_back(std::move(done));
}

void RecordingGameServices::completeSignIn(bool success) {
  signedIn_ = success;
  // Taken out first, so a callback that signs in again waits for a later completion.
  auto pending = std::move(pendingSignIns_);
  pendingSignIns_.clear();
  for (auto& done : pending)
    if (done) done(success);
}

void RecordingGameServices::reportScore(int64_t score, const std::string& leaderboard,
                                        std::function<void(bool)> done) {
  reports.push_back({score, leaderboard});
  bool ok = reportSucceeds;
  pendingReports_.push_back([done, ok] {
    if (done) done(ok);
  });
}

void RecordingGameServices::poll() {
  if (autoComplete && !pendingSignIns_.empty()) completeSignIn(signInSucceeds);
  auto reports = std::move(pendingReports_);
  pendingReports_.clear();
  for (auto& r : reports) r();
}

}  // namespace gunsim
