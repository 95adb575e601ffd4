#include "app/EndSignals.h"

#include <signal.h>

#include <csignal>

namespace gunsim {

namespace {

volatile std::sig_atomic_t caught = 0;

void onEndSignal(int signal) {
  caught = signal;
}

}  // namespace

void catchEndSignals() {
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  // Back to the default after the first: a second Ctrl+C does not wait for the save.
  action.sa_flags = SA_RESETHAND;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

int endSignal() {
  return caught;
}

}  // namespace gunsim
