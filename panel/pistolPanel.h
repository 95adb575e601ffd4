// pistolPanel: the pistol's controls as they say what the gun will do. The safety button reads
// SAFE, FIRE or BURST, each in its colour (burst when the lever stands at burst or the panel's
// burst setting turns a pull into a burst); of the two magazine buttons only the one that makes
// sense shows (MAG IN while the magazine is out, MAG OUT while it is in); the magazine catch is
// tinted like the gun's own button, white with the magazine in, gray with it out; a trigger pull
// that does not fire shows a short note by the counter, SAFE or EMPTY, for noteSeconds of real
// time. The simple pistol, which the panel cannot work, gets its own layout instead: its
// cartridges and how to work it by touch.
//
// Fields: full, simple (the two layouts); safetyLabel, safeText, fireText, burstText and their
// colours safeColor, fireColor, burstColor; magIn, magOut, catchButton; note, safeNote,
// emptyNote, noteSeconds; simpleCounter.
// Reads Control's flags and its lever, _gameControl.rafal, Kontroler.brojmetkova.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"

namespace gunsim {

class pistolPanel : public Behaviour {
 public:
  Ref<Object> full;
  Ref<Object> simple;
  Ref<TextLabel> safetyLabel;
  std::string safeText, fireText, burstText;
  Color safeColor = Color::white(), fireColor = Color::white(), burstColor = Color::white();
  Ref<Object> magIn;
  Ref<Object> magOut;
  Ref<SpriteRenderer> catchButton;
  Ref<TextLabel> note;
  std::string safeNote, emptyNote;
  float noteSeconds = 0.8f;
  Ref<TextLabel> simpleCounter;

  void onEnable() override;
  void afterUpdate() override;

 private:
  void showNote(const std::string& text);

  int dryPulls_ = 0;  // dry-fire routines of the pistol running at the last look
  float noteLeft_ = 0;
};

}  // namespace gunsim
