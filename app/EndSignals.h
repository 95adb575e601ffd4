// SIGTERM and SIGINT as a clean end: the first one asks the frame loop to stop (stopSignal() in
// engine/base/Stop.h), and the program then saves as at any other end. A second one of the same
// kind ends the program at once.
#pragma once

namespace gunsim {

// Installs the handlers (SDL's own are turned off: headless, nothing would read its event).
void catchEndSignals();

}  // namespace gunsim
