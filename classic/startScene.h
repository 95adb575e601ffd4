// startScene: the classic title. The background "Pozadina" is gray while the title shows; the
// play button plays the title's "play" and, 1 s later, opens the revolver wheel (the loading
// cover shows meanwhile, the play caption stays over it); more, rate and share hand over to the
// host. Buttons are picked by name.
//
// Fields: startObj (animator: "iddle", "play"), select, more, rate, share, PlayText.
// Message: play (the play button's key). Routine: "startwait". Host calls: "more", "rate",
// "share". Scene object: "Pozadina".
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class startScene : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> startObj;
  Ref<Object> more;
  Ref<Object> rate;
  Ref<Object> share;
  Ref<Object> PlayText;
  Ref<Object> select;

  void onCreate() override;
  void update() override;

  void play();
  Routine startwait();

 private:
  void showPlayText();

  Ref<Object> pozadina;
  Ref<Animator> animestart;
};

}  // namespace gunsim
