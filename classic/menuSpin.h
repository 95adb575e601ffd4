// menuSpin: the revolver wheel. Every frame it turns its object about the view axis toward
// rotacijaFloat degrees (36 per revolver; revolver k stands in front at k × 36), easing by the
// fraction rotationTime. On opening it makes one full turn, ten 36° steps 0.05 s apart, and ends
// on the revolver it started on; a request in _sceneLoad opens the gun holder. The two side
// panels go to the screen's corners, and follow them when the window changes shape.
//
// Fields: guiObj, guiObjDesno, rotationTime. Routines: "StartSplash", "SceneLoad".
#pragma once

#include "classic/SidePanels.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class menuSpin : public Behaviour {
 public:
  static inline bool _sceneLoad = false;  // open the chosen revolver; set by the wheel's input
  static inline int rotacijaFloat = 0;    // the wheel's target angle, degrees

  // ---- Set in the scene ----
  Ref<Object> guiObj;       // left panel, to the bottom-left corner
  Ref<Object> guiObjDesno;  // right panel, to the top-right corner
  float rotationTime = 1;   // fraction of the remaining turn made each frame

  void onCreate() override;
  void update() override;

  Routine StartSplash();
  Routine SceneLoad();

 private:
  bool splash = false;  // the opening spin is still to start
  SidePanels sidePanels;
};

}  // namespace gunsim
