/*
 * Touches and outside changes meet in flags shared through thegame: update polls them and the
 * pointer each frame, the switch methods flip them and redraw the marks, and every way of closing
 * ends in close, whose routine destroys the panel's own object.
 */
#include "classic/Settings.h"

#include "classic/thegame.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

void showRenderer(Object& o, bool shown) {
  o.require<SpriteRenderer>("sprite").setShown(shown);
}

}  // namespace

void Settings::onCreate() {
  menuSlide = &object().require<Animator>("animator");
  menuSlide->play("start");
  showMarks();
}

void Settings::showMarks() {
  showRenderer(*obj2, thegame::flashB);
  showRenderer(*obj1, thegame::vibrateB);
}

void Settings::update() {
  // Also true on each frame of the slide-out, since exitwait clears the flag; closing makes those
  // repeated calls return at once.
  if (!thegame::menuBool) close();
  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  const std::string& name = hit->name();
  if (name == obj2->name()) switchFlash();
  if (name == obj1->name()) switchVibration();
  if (name == exitObj->name()) close();
}

void Settings::switchFlash() {
  thegame::flashB = !thegame::flashB;
  showMarks();
}

void Settings::switchVibration() {
  thegame::vibrateB = !thegame::vibrateB;
  showMarks();
}

// However the panel is closed it slides out once, to its end, and goes 0.5 s after the flag
// fell.
void Settings::close() {
  if (closing) return;
  closing = true;
  menuSlide->play("exit");
  startRoutine(&Settings::exitwait);
}

Routine Settings::exitwait() {
  // Cleared before the wait, so a press on the exit button frees the flag while the object lives
  // on for its slide.
  thegame::menuBool = false;
  co_await seconds(0.5f);
  world().destroy(object());
}

GUNSIM_REGISTER(Settings) {
  c.field("obj1", &Settings::obj1)
      .field("obj2", &Settings::obj2)
      .field("exitObj", &Settings::exitObj);
  c.message("switchVibration", &Settings::switchVibration)
      .message("switchFlash", &Settings::switchFlash)
      .message("close", &Settings::close);
  c.routine("exitwait", &Settings::exitwait);
}

}  // namespace gunsim
