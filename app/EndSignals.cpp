#include "app/EndSignals.h"

#include <signal.h>

#include "engine/base/Stop.h"

namespace gunsim {

void catchEndSignals() {
  struct sigaction action {};
  action.sa_handler = [](int signal) { requestStop(signal); };
  sigemptyset(&action.sa_mask);
  // Back to the default after the first: a second Ctrl+C does not wait for the save.
  action.sa_flags = SA_RESETHAND;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace gunsim
