/*
 * Sends the game's requests to the host through one point, hostAsk, so that skipping and tracing
 * are decided there for hostCall and shotFlashAndVibrate too.
 */
#include "services/HostActivity.h"

#include <utility>

#include "engine/base/Events.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"

namespace gunsim {

void hostCall(World& world, const std::string& method, std::vector<std::string> args) {
  hostAsk(world, method, std::move(args));
}

std::string hostAsk(World& world, const std::string& method, std::vector<std::string> args) {
  // Returning before the trace keeps a skipped call out of it.
  if (world.developmentRun()) return {};
  // Recorded before the call so a trace shows the call that failed, too.
  if (world.tracing()) world.emit(Event{EventKind::Host, {}, method, 0, args});
  return world.host().call(method, args);
}

void shotFlashAndVibrate(World& world, bool flashlight, bool vibrate,
                         std::string_view vibrateLine) {
  if (flashlight) {
    // Logged even in a development run, where the call after it is skipped.
    Log::info("Blic");
    hostCall(world, "Flash", {""});
  }
  if (vibrate) {
    if (!vibrateLine.empty()) Log::info(vibrateLine);
    hostCall(world, "Vibrate", {""});
  }
}

}  // namespace gunsim
