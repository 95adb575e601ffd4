// A request from outside to end the program (SIGTERM, SIGINT). A signal handler sets it; long
// waits and the frame loop read it and end early, so that the program still ends cleanly.
#pragma once

namespace gunsim {

// Records the signal; safe to call from a signal handler.
void requestStop(int signal) noexcept;
// The signal that asked the program to end, or 0 while none has.
int stopSignal() noexcept;

}  // namespace gunsim
