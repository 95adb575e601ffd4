#include "classic/gunInst.h"

#include "classic/thegame.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

// Revolvers by number, as the wheel shows them.
constexpr const char* kRevolvers[] = {"Taurus Raging",  "Sturm Ruger", "S&W_M36", "S&W_M29",
                                      "S&W_M10",        "S&W629",      "S&W_500", "colt1850",
                                      "Magnum Colt 45", "M60Nambu"};
constexpr int kRevolverCount = sizeof kRevolvers / sizeof kRevolvers[0];

void tint(Object& button, Color color) {
  button.require<SpriteRenderer>("sprite").color = color;
}

Color onOff(bool on) {
  return on ? Color::white() : Color::gray();
}

}  // namespace

void gunInst::onCreate() {
  tint(*flashObj, onOff(thegame::flashB));
  tint(*vibrateObj, onOff(thegame::vibrateB));
  sidePanels.follow(world(), *guiObj, *guiObjDesno);
  gunInt = thegame::sceneInt;
  InstantGun();
  instantGui();
}

// A number outside the table builds nothing, and the cover drops all the same.
void gunInst::InstantGun() {
  if (gunInt >= 1 && gunInt <= kRevolverCount) {
    Object& gun = world().instantiate(kRevolvers[gunInt - 1], &object(), true);
    stat = gun.name();
  }
  thegame::loaded = true;
}

// Every button whose name the pick bears acts.
void gunInst::instantGui() {
  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  const std::string& name = hit->name();
  if (name == vibrateObj->name()) switchVibration();
  if (name == flashObj->name()) switchFlash();
  if (name == back->name()) backToWheel();
  if (name == ShootingRange->name()) openRange();
  if (name == Settings->name()) switchSettings();
}

// The settings button loses its yellow however the panel was closed, and the toggles show what
// the settings panel over them switches; the panels follow a window that changes shape.
void gunInst::update() {
  sidePanels.follow(world(), *guiObj, *guiObjDesno);
  instantGui();
  if (!thegame::menuBool) tint(*Settings, Color::white());
  tint(*flashObj, onOff(thegame::flashB));
  tint(*vibrateObj, onOff(thegame::vibrateB));
}

void gunInst::switchVibration() {
  thegame::vibrateB = !thegame::vibrateB;
  tint(*vibrateObj, onOff(thegame::vibrateB));
}

void gunInst::switchFlash() {
  thegame::flashB = !thegame::flashB;
  tint(*flashObj, onOff(thegame::flashB));
}

void gunInst::backToWheel() {
  thegame::menuBool = false;
  thegame::menuInt = 2;
}

void gunInst::openRange() {
  thegame::loaded = false;
  thegame::menuInt = 4;
}

void gunInst::switchSettings() {
  if (thegame::menuBool) {
    thegame::menuBool = false;
    tint(*Settings, Color::white());
    return;
  }
  world().instantiate("Settings");
  tint(*Settings, Color::yellow());
  thegame::menuBool = true;
}

// The revolver's trigger, pressed and released as a touch on it would.
void gunInst::fire() {
  world().find("trigger")->sendMessage("onPointerDown");
}

void gunInst::fireUp() {
  world().find("trigger")->sendMessage("onPointerUp");
}

GUNSIM_REGISTER(gunInst) {
  c.field("guiObj", &gunInst::guiObj)
      .field("guiObjDesno", &gunInst::guiObjDesno)
      .field("back", &gunInst::back)
      .field("ShootingRange", &gunInst::ShootingRange)
      .field("Settings", &gunInst::Settings)
      .field("vibrateObj", &gunInst::vibrateObj)
      .field("flashObj", &gunInst::flashObj);
  c.message("switchVibration", &gunInst::switchVibration)
      .message("switchFlash", &gunInst::switchFlash)
      .message("backToWheel", &gunInst::backToWheel)
      .message("openRange", &gunInst::openRange)
      .message("switchSettings", &gunInst::switchSettings)
      .message("fire", &gunInst::fire)
      .message("fireUp", &gunInst::fireUp);
  c.instantiates(kRevolvers).instantiates({"Settings"});
}

}  // namespace gunsim
