// touchMenu: the wheel screen's touch input. A horizontal swipe across the wheel area steps to the
// previous revolver (finger to the right) or the next (to the left), a tap on it opens the chosen
// revolver; the arrow buttons step as a swipe does, home goes to the title, settings opens or
// closes the settings panel, share and rate hand over to the host. A button is yellow in the
// frame its touch begins. While the settings panel is open every button is gray, all but settings
// stop taking touches and the wheel ignores swipes and taps.
//
// Fields: dragDistance (pixels), menu2 (the wheel area), homeObj, settingsObj, leftObj, rightObj,
// shareObj, rateObj. Its own object's audio source is the click.
// Messages (the wheel's keys): next, previous, open, home, switchSettings.
// Host calls: "share", "rate", "Vibrate". Template: "Settings".
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace gunsim {

class touchMenu : public Behaviour {
 public:
  // ---- Set in the scene ----
  float dragDistance = 0;  // least movement along x or y, pixels, that is a swipe, not a tap
  Ref<Object> menu2;
  Ref<Object> homeObj;
  Ref<Object> settingsObj;
  Ref<Object> leftObj;
  Ref<Object> rightObj;
  Ref<Object> shareObj;
  Ref<Object> rateObj;

  void onCreate() override;
  void update() override;

  // ---- Keys: as a swipe or a tap on the wheel, and as the buttons ----
  void next();
  void previous();
  void open();
  void home();
  void switchSettings();

 private:
  void buttons(const Touch& touch, const Object& hit);
  void handOver(Object& button, const char* method, TouchPhase phase);
  void arrow(Object& button, bool forward, TouchPhase phase);
  void wheel(const Touch& touch);
  void stepN();
  void stepP();

  Vec3 fp;  // first point of the swipe, pixels
  Vec3 lp;  // last point of the swipe
  Ref<AudioSource> click;
};

}  // namespace gunsim
