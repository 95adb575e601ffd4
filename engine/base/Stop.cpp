/*
 * Hands a signal number from its handler to polling code.
 */
#include "engine/base/Stop.h"

#include <csignal>

namespace gunsim {

namespace {
// This type lets a handler write without tearing; the latest signal wins.
volatile std::sig_atomic_t stopRequestedBy = 0;
}  // namespace

void requestStop(int signal) noexcept {
  stopRequestedBy = signal;
}

int stopSignal() noexcept {
  return stopRequestedBy;
}

}  // namespace gunsim
