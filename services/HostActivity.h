// Calls into the host activity as the game makes them. Every call is skipped in a development
// run (the host is not there then); a failing call throws GameError to its caller, which ends
// the caller's step. When tracing, each call made is recorded as a host event.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gunsim {

class World;

// Calls method with args and drops the answer.
void hostCall(World& world, const std::string& method, std::vector<std::string> args);

// Calls method with args and returns the host's answer; empty when skipped.
std::string hostAsk(World& world, const std::string& method, std::vector<std::string> args);

// The end of a live shot, as the player's settings ask: the log line "Blic" and "Flash", then
// vibrateLine (when not empty) and "Vibrate". A failing "Flash" throws before "Vibrate".
void shotFlashAndVibrate(World& world, bool flashlight, bool vibrate,
                         std::string_view vibrateLine = {});

}  // namespace gunsim
