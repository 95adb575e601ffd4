/*
 * Pumps events, checks the stop conditions and only then runs a frame or a script command, so a
 * window closed in the latest pump ends the run before more work starts.
 */
#include "app/Loop.h"

#include <algorithm>

#include "app/EventPump.h"
#include "app/ScreenEffects.h"
#include "engine/base/Stop.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {

void Loop::runScript(ScriptRunner& runner, const std::vector<ScriptCommand>& script) {
  for (const ScriptCommand& c : script) {
    readEvents();
    if (stopped()) return;
    p_.world.setScreenSize(p_.renderer.outputSize());
    runner.run(c);
  }
}

void Loop::runFrames(std::optional<long> limit) {
  // The limit is tested first: a limit of 0 reads no events and runs no frame.
  for (long n = 0; (!limit || n < *limit) && step(); ++n) {
  }
}

bool Loop::step() {
  readEvents();
  if (stopped()) return false;
  frame();
  return true;
}

bool Loop::stopped() const {
  return closed_ || p_.application.quitRequested() || stopSignal() != 0;
}

void Loop::readEvents() {
  if (!p_.events) return;
  p_.events->pump();
  if (p_.events->closed()) closed_ = true;
}

void Loop::frame() {
  Vec2 screen = p_.renderer.outputSize();
  p_.world.setScreenSize(screen);
  float dt =
      p_.fixedClock ? p_.fixedClock->step() : std::max(p_.world.time().unscaledDeltaTime, 0.0f);
  if (p_.events) p_.events->tilt(dt);
  p_.effects.advance(dt);
  p_.renderer.setSceneOffset(p_.effects.shakeOffset());
  p_.renderer.setExtraOverlay(p_.effects.commands(screen));
  p_.beforeFrame();
  // Last, so that it follows this frame's tilt, overlay and whatever beforeFrame() changed.
  p_.world.step();
}

}  // namespace gunsim
