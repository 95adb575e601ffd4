/*
 * Each frame picks a layout by which pistol component the world holds, then redraws labels,
 * colours and magazine buttons from the gun's flags. Between frames it keeps only the last count
 * of running dry shakes, whose rise starts the note, and the note's time left.
 */
#include "panel/pistolPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"
#include "pistol/Kontroler.h"

namespace gunsim {

void pistolPanel::onEnable() {
  dryPulls_ = 0;
  noteLeft_ = 0;
  note->object().setActive(false);
}

// After the frame's updates and routines, so the controls show the state the frame left.
void pistolPanel::afterUpdate() {
  World& w = world();
  auto* gun = dynamic_cast<Control*>(w.findComponent("Control"));
  // With neither component found this is false, so the full layout shows while the pistol is still
  // to be built.
  const bool simpleGun = !gun && w.findComponent("Kontroler");
  full->setActive(!simpleGun);
  simple->setActive(simpleGun);
  if (simpleGun) {
    simpleCounter->setText(std::to_string(Kontroler::brojmetkova));
    return;
  }
  if (!gun) return;  // the pistol is not built yet

  // The same test by which Control::Okidac chooses a burst over a single shot.
  const bool burst = gun->rafalBo || _gameControl::rafal;
  // The safety is tested first: while it is on, the label says safe even with burst set.
  safetyLabel->setText(Control::kocnicaOn ? safeText : burst ? burstText : fireText);
  safetyLabel->color = Control::kocnicaOn ? safeColor : burst ? burstColor : fireColor;
  // True means the magazine is out, as Control::start leaves it.
  magIn->setActive(Control::dugmeOn);
  magOut->setActive(!Control::dugmeOn);
  catchButton->color = Control::dugmeOn ? Color::gray() : Color::white();

  // Every pull that does not fire starts a dry shake; a new one is a new pull.
  const int dry = gun->runningRoutines(&Control::ShakeDryShot);
  // A rise from 1 to 2 shows the note afresh; a shake that ends only lowers the count.
  if (dry > dryPulls_) showNote(Control::kocnicaOn ? safeNote : emptyNote);
  dryPulls_ = dry;
  // Unscaled time, so slow motion does not stretch the note.
  noteLeft_ -= w.time().unscaledDeltaTime;
  if (noteLeft_ <= 0) note->object().setActive(false);
}

void pistolPanel::showNote(const std::string& text) {
  note->setText(text);
  note->object().setActive(true);
  noteLeft_ = noteSeconds;
}

GUNSIM_REGISTER(pistolPanel) {
  c.field("full", &pistolPanel::full)
      .field("simple", &pistolPanel::simple)
      .field("safetyLabel", &pistolPanel::safetyLabel)
      .field("safeText", &pistolPanel::safeText)
      .field("fireText", &pistolPanel::fireText)
      .field("burstText", &pistolPanel::burstText)
      .field("safeColor", &pistolPanel::safeColor)
      .field("fireColor", &pistolPanel::fireColor)
      .field("burstColor", &pistolPanel::burstColor)
      .field("magIn", &pistolPanel::magIn)
      .field("magOut", &pistolPanel::magOut)
      .field("catchButton", &pistolPanel::catchButton)
      .field("note", &pistolPanel::note)
      .field("safeNote", &pistolPanel::safeNote)
      .field("emptyNote", &pistolPanel::emptyNote)
      .field("noteSeconds", &pistolPanel::noteSeconds)
      .field("simpleCounter", &pistolPanel::simpleCounter);
}

}  // namespace gunsim
