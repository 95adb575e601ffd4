// backtriger: the revolver's hammer. A press cocks it (turning the closed cylinder one chamber:
// single action) or, when it is back, lets it down. Every frame it turns the hammer toward the
// cocked or the rest angle; it holds still in the frame of a live shot.
//
// Routine: "WaitCock". Field: BTrigerAudio (pitch 1, 0.7 when a cocked hammer is let down).
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class backtriger : public Behaviour {
 public:
  static inline bool backtrig1 = false;  // the hammer is held back (cocked or by a pull)
  static inline bool cock = false;       // cocked by hand: the cylinder has already turned

  // ---- Set in the scene ----
  Ref<AudioSource> BTrigerAudio;

  void onCreate() override;
  void update() override;
  void onPointerDown() override;

  void triggerstart();
  void neutral();

  Routine WaitCock();
};

}  // namespace gunsim
