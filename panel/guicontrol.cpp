/*
 * Turns button messages and the back key into changes of shared state and messages to the gun on
 * screen. Most buttons only flip a static flag or move menuInt or gunNum, and other classes act on
 * the new value in their own updates. update watches menuInt and starts the menu routine, which
 * picks the panel layout, the music and the background fade for that state. The flashlight option
 * is kept both in the settings store and in FlashTurnedOn, and depends on a camera permission that
 * the host reports.
 */
#include "panel/guicontrol.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/_gameControl.h"
#include "game/_gunMenu.h"
#include "pistol/Control.h"
#include "services/HostActivity.h"
#include "services/_gplay.h"
#include "services/mirrorC.h"

namespace gunsim {

namespace {
// The stored value is 1 for on and 0 for off.
constexpr const char* kFlashKey = "FlashUkljucen";

std::string lower(const std::string& text) {
  std::string t;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  for (char ch : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return t;
}

// The permission callback must say "true" or "false" (any case); anything else is an error.
bool parseBool(const std::string& text) {
  // "TRUE" gives true, but the text is not trimmed, so "true " with a space throws.
  std::string t = lower(text);
  if (t == "true") return true;
  if (t == "false") return false;
  throw GameError("String was not recognized as a valid Boolean: " + text);
}
}  // namespace

// ---- Life ---------------------------------------------------------------------------------------

void guicontrol::onCreate() {
  Instance = this;
}

void guicontrol::onEnable() {
  // Found by its registered message name, so renaming the method means changing the registration
  // and this string together.
  invoke("provereZaFlash", 1.3f);
}

void guicontrol::start() {
  World& w = world();
  OnMenu = w.find("MenuAudio")->get<AudioSource>();
  OnMenuSwitch = w.find("SwitchAudio")->get<AudioSource>();
  MenuAudio = w.find("menuMusic")->get<AudioSource>();
  // Matches no menu state, so the first update sees a change and starts menu for the current one.
  smallInt = -1;
  anim = object().get<Animator>();
  pozz = w.find("poz");
  // The background's opening opacity is kept as the level that fadein returns to.
  alpha = pozz->require<SpriteRenderer>("sprite").color.a;
  MenuAudio->setVolume(1);
}

void guicontrol::onDestroy() {
  // A newer guicontrol may have taken over Instance already; clearing it regardless would cut that
  // one off.
  if (Instance.get() == this) Instance = nullptr;
}

// Every frame: the escape key first, then the menu-state watch.
void guicontrol::update() {
  World& w = world();
  if (w.input().backKeyWentDown()) {
    // One press undoes one layer: the more-games panel, then the settings, then one menu state,
    // and only at state 0 the host's exit dialog.
    if (moregamesPanel && moregamesPanel->activeSelf()) {
      moregamesPanel->setActive(false);
    } else {
      _gplay::UpdateScore(w);
      if (settingsBool) {
        settingsBool = false;
      } else if (_gameControl::menuInt >= 1) {
        // Tested before menuInt drops, so that only leaving the gun screen counts.
        if (_gameControl::menuInt >= 3) exitAdvertisementStep();
        mirrorC::Matriks = 1;
        _gameControl::menuInt -= 1;
      } else {
        hostCall(w, "show_custom_exit", {"str"});
      }
    }
  }
  // Comes after the key handling, so a step back made above is picked up in the same frame.
  if (smallInt != _gameControl::menuInt) {
    smallInt = _gameControl::menuInt;
    startRoutine(&guicontrol::menu);
  }
}

// ---- Gun buttons: messages by name to the gun on screen -----------------------------------------

void guicontrol::send(const std::string& target, const std::string& message) {
  // Looked up afresh on each press, because the gun on screen changes. The target must be present
  // in the world.
  objectB = world().find(target);
  objectB->sendMessage(message);
}

void guicontrol::shot() {
  // Raised before the message goes out, so the receiver finds the flag already set.
  Control::okidacOn = true;
  send("Telo", "OkidacGui");
}
void guicontrol::ShotUp() {
  send("Telo", "okidacStopGui");
}
void guicontrol::repetir() {
  // The slide buttons lower the trigger flag before they send their message.
  Control::okidacOn = false;
  send("Telo", "recoilBut");
  Log::info("repeti");
}
void guicontrol::repetirD() {
  Control::okidacOn = false;
  send("Telo", "repetirDown");
}
void guicontrol::repetirU() {
  send("Telo", "repetirUp");
}
void guicontrol::dugme() {
  send("Telo", "dugmePre");
}
void guicontrol::magazUp() {
  send("Telo", "magUp");
}
void guicontrol::magazDown() {
  send("Telo", "magDown");
}
void guicontrol::KocnMod() {
  send("Telo", "kocnicaMode");
}
// The revolver's fire button presses the trigger as a touch on it would.
void guicontrol::revPucaj() {
  send("trigger", "onPointerDown");
}
void guicontrol::revPucajStop() {
  send("trigger", "onPointerUp");
}

// ---- Browse and back ----------------------------------------------------------------------------

// No bounds here: the gun menu wraps the number on its next frame.
void guicontrol::Plus() {
  // The direction must be in place before the menu items notice the new number and choose an
  // animation. With 9 guns, a step from 9 leaves 10 here until the menu makes it 1.
  _gunMenu::right = true;
  _gameControl::gunNum += 1;
  OnMenu->play();
}

void guicontrol::Minus() {
  _gunMenu::right = false;
  _gameControl::gunNum -= 1;
  OnMenu->play();
}

void guicontrol::exitAdvertisementStep() {
  Log::warning("Reklama" + std::to_string(cunt));
  cunt += 1;
  // The count is raised here but judged in rekl at the end of the frame.
  startRoutine(&guicontrol::rekl);
}

void guicontrol::back() {
  // The state is still 3 at the press; the delayed backToMenu lowers it 0.35 seconds later, so the
  // test has to be made here.
  if (_gameControl::menuInt > 2) exitAdvertisementStep();
  mirrorC::Matriks = 1;
  _gplay::UpdateScore(world());
  OnMenuSwitch->play();
  invoke("backToMenu", 0.35f);
}

void guicontrol::backToMenu() {
  _gameControl::menuInt -= 1;
}

// ---- Settings -----------------------------------------------------------------------------------

void guicontrol::settings() {
  OnMenuSwitch->play();
  settingsBool = true;
  // The revolver layout takes precedence: rafal matters only when a handgun is chosen.
  anim->play(_gameControl::revoBool ? "settingRev" : _gameControl::rafal ? "setRafal" : "settings");
}

void guicontrol::settingsOff() {
  OnMenuSwitch->play();
  // Cleared before menu is started, because a routine runs at once up to its first wait and menu
  // ends right away while the settings are open.
  settingsBool = false;
  anim->play("off");
  startRoutine(&guicontrol::menu);
}

void guicontrol::ammo() {
  OnMenuSwitch->play();
  _gameControl::ammo = !_gameControl::ammo;
}

void guicontrol::vibr() {
  OnMenuSwitch->play();
  _gameControl::vibrate = !_gameControl::vibrate;
}

void guicontrol::slowMo() {
  OnMenuSwitch->play();
  // Takes effect once the settings are closed, since _gameControl applies the slow time scale only
  // then, and only on the gun screen.
  _gameControl::slowmo = !_gameControl::slowmo;
}

void guicontrol::slow() {
  // A second message name for the same toggle.
  slowMo();
}

void guicontrol::mirror() {
  OnMenuSwitch->play();
  _gameControl::mirror = !_gameControl::mirror;
  Control::mirotrig = true;
}

void guicontrol::rafal() {
  OnMenuSwitch->play();
  _gameControl::rafal = !_gameControl::rafal;
  // Turning it on opens the layout for the mode. Turning it off puts rafalFloat back to the normal
  // 0.15, so an earlier choice of 0.07 or 0.25 is not kept.
  if (_gameControl::rafal)
    anim->play("setRafal");
  else
    Control::rafalFloat = 0.15f;
}

void guicontrol::rafalNorm() {
  OnMenuSwitch->play();
  Control::rafalFloat = 0.15f;
}

void guicontrol::rafalFast() {
  OnMenuSwitch->play();
  Control::rafalFloat = 0.07f;
}

void guicontrol::rafalSlow() {
  OnMenuSwitch->play();
  Control::rafalFloat = 0.25f;
}

void guicontrol::flash() {
  OnMenuSwitch->play();
  Log::info("Flash btn click");
  // With the permission this toggles the option; without it, it asks the host for the permission.
  AskForCameraPremission();
}

void guicontrol::share() {
  OnMenuSwitch->play();
  hostCall(world(), "Share", {""});
}

void guicontrol::rate() {
  OnMenuSwitch->play();
  hostCall(world(), "Rate", {""});
}

void guicontrol::more() {
  OnMenuSwitch->play();
  hostCall(world(), "More", {""});
  Log::info("debug");
}

void guicontrol::Otvori_URL(const std::string& url) {
  world().urls().open(url);
}

// ---- Flashlight ---------------------------------------------------------------------------------

// Without the permission the option cannot stay on.
void guicontrol::provereZaFlash() {
  World& w = world();
  // A host that gives no answer has not granted the permission.
  if (!w.developmentRun())
    hasCameraPremission = lower(hostAsk(w, "HasCameraaPremission", {})) == "true";
  SettingsStore& store = w.settings();
  // A stored choice overrides the field; with nothing stored, the field keeps its current value.
  if (store.hasKey(kFlashKey)) FlashTurnedOn = store.getInt(kFlashKey);
  if (hasCameraPremission) {
    if (FlashTurnedOn == 1) check1->setActive(true);
    if (FlashTurnedOn == 0) check1->setActive(false);
  } else {
    check1->setActive(false);
    FlashTurnedOn = 0;
    // The stored choice is overwritten too, so a permission granted later does not bring the old
    // setting back by itself.
    store.setInt(kFlashKey, 0);
    store.save();
  }
}

void guicontrol::AskForCameraPremission() {
  World& w = world();
  SettingsStore& store = w.settings();
  if (store.hasKey(kFlashKey)) FlashTurnedOn = store.getInt(kFlashKey);
  if (hasCameraPremission) {
    // Toggles the stored choice: a stored 1 hides the check mark, stores 0 and reads 0 back into
    // FlashTurnedOn.
    bool on = FlashTurnedOn == 1;
    check1->setActive(!on);
    store.setInt(kFlashKey, on ? 0 : 1);
    store.save();
    FlashTurnedOn = store.getInt(kFlashKey);
    return;
  }
  if (w.developmentRun()) return;
  // The only host call whose failure is caught: the option just stays off.
  try {
    // This only sends the request; the answer arrives later through GivePremissionToCameraFromAS.
    hostCall(w, "RequestCameraPremission", {});
    Log::info("RequestCameraPremission      AskForCameraPremission");
  } catch (const std::exception& e) {
    Log::error(e.what());
    hasCameraPremission = false;
  }
}

void guicontrol::GivePremissionToCameraFromAS(const std::string& itsBool) {
  // Text that does not parse throws here, before any state has changed. A refusal clears the
  // permission flag and leaves the stored choice as it is.
  if (!parseBool(itsBool)) {
    hasCameraPremission = false;
    return;
  }
  hasCameraPremission = true;
  // A grant also switches the option on, so the player need not press the button again.
  FlashTurnedOn = 1;
  SettingsStore& store = world().settings();
  store.setInt(kFlashKey, 1);
  store.save();
  check1->setActive(true);
  FlashTurnedOn = store.getInt(kFlashKey);
}

// ---- Layouts, music and background --------------------------------------------------------------

Routine guicontrol::menu() {
  // Stopped before the settings check, so a music fade in progress ends even when the routine
  // returns early. Otherwise it would go on lowering the volume that a menu layout sets back to 1.
  stopRoutine(&guicontrol::slowAudio);
  if (settingsBool) co_return;
  co_await endOfFrame();
  World& w = world();
  auto destroyGuns = [&w] {
    for (Object* gun : w.findAllWithTag("GUNS")) w.destroy(*gun);
  };
  auto menuMusic = [this](const char* layout) {
    MenuAudio->setVolume(1);
    // The volume is restored first because a stopped slowAudio can leave it partway down. The
    // playing check keeps the track from starting over on each menu change.
    anim->play(layout);
    if (!MenuAudio->isPlaying()) MenuAudio->play();
  };
  // Read after the wait, so the layout follows the state at the end of the frame, not the one that
  // started the routine.
  switch (_gameControl::menuInt) {
    case 0:
      destroyGuns();
      menuMusic("off");
      break;
    case 1:
    case 2:
      menuMusic("left");
      // Both fades step the same opacity in opposite directions, so the darkening one has to stop
      // before the other starts.
      stopRoutine(&guicontrol::fadeout);
      startRoutine(&guicontrol::fadein);
      // State 2 leaves tagged guns alone. A handgun on its way back passes through 2 to 1 and is
      // removed there, while _gameControl removes a revolver by name.
      if (_gameControl::menuInt == 1) destroyGuns();
      break;
    case 3:
      if (MenuAudio->isPlaying()) startRoutine(&guicontrol::slowAudio);
      anim->play(_gameControl::revoBool ? "panelAnim2" : "panelAnim");
      startRoutine(&guicontrol::fadeout);
      break;
    default:
      break;
  }
}

void guicontrol::setBackground(float red, float a) {
  // One value fills all three colour channels, so the background is a shade of grey taken from its
  // red channel.
  pozz->require<SpriteRenderer>("sprite").color = {red, red, red, a};
}

Routine guicontrol::fadeout() {
  co_await seconds(1);
  // Read after the one-second wait, so the fade starts from whatever opacity holds by then.
  Color c = pozz->require<SpriteRenderer>("sprite").color;
  // The test comes before the step, so the last value can pass 1: from 0.5 it takes 34 steps and
  // ends near 1.01.
  for (float a = c.a; a < 1;) {
    a += 0.015f;
    setBackground(c.r, a);
    co_await seconds(0.01f);
  }
}

Routine guicontrol::fadein() {
  Color c = pozz->require<SpriteRenderer>("sprite").color;
  // Does nothing when the background is already at its opening opacity; otherwise it can end up to
  // one step below it.
  for (float a = c.a; a > alpha;) {
    a -= 0.015f;
    setBackground(c.r, a);
    co_await seconds(0.01f);
  }
}

Routine guicontrol::slowAudio() {
  // From full volume this takes about five seconds, at 0.1 every half second.
  while (MenuAudio->volume() > 0) {
    MenuAudio->setVolume(MenuAudio->volume() - 0.1f);
    co_await seconds(0.5f);
  }
  MenuAudio->stop();
  // Restored after the stop, so the next play is not silent.
  MenuAudio->setVolume(1);
}

Routine guicontrol::rekl() {
  co_await endOfFrame();
  // After a reset to 0, the fourth exit from the gun screen brings the count to 4 and passes this
  // test. The reset comes before the edition check, so the count starts over in the pro edition
  // too.
  if (cunt > 3) {
    cunt = 0;
    Log::warning("Reklama @  4 back");
    if (!_gameControl::PROversion) hostCall(world(), "Zazoriz_Reklame", {""});
  }
}

GUNSIM_REGISTER(guicontrol) {
  c.field("FlashTurnedOn", &guicontrol::FlashTurnedOn)
      .field("check1", &guicontrol::check1)
      .field("moregamesPanel", &guicontrol::moregamesPanel);
  // The delayed calls to provereZaFlash and backToMenu rely on these names as much as the buttons
  // do.
  c.message("shot", &guicontrol::shot)
      .message("ShotUp", &guicontrol::ShotUp)
      .message("repetir", &guicontrol::repetir)
      .message("repetirD", &guicontrol::repetirD)
      .message("repetirU", &guicontrol::repetirU)
      .message("dugme", &guicontrol::dugme)
      .message("magazUp", &guicontrol::magazUp)
      .message("magazDown", &guicontrol::magazDown)
      .message("KocnMod", &guicontrol::KocnMod)
      .message("revPucaj", &guicontrol::revPucaj)
      .message("revPucajStop", &guicontrol::revPucajStop)
      .message("Plus", &guicontrol::Plus)
      .message("Minus", &guicontrol::Minus)
      .message("back", &guicontrol::back)
      .message("backToMenu", &guicontrol::backToMenu)
      .message("settings", &guicontrol::settings)
      .message("settingsOff", &guicontrol::settingsOff)
      .message("ammo", &guicontrol::ammo)
      .message("vibr", &guicontrol::vibr)
      .message("slowMo", &guicontrol::slowMo)
      .message("slow", &guicontrol::slow)
      .message("mirror", &guicontrol::mirror)
      .message("rafal", &guicontrol::rafal)
      .message("rafalNorm", &guicontrol::rafalNorm)
      .message("rafalFast", &guicontrol::rafalFast)
      .message("rafalSlow", &guicontrol::rafalSlow)
      .message("flash", &guicontrol::flash)
      .message("share", &guicontrol::share)
      .message("rate", &guicontrol::rate)
      .message("more", &guicontrol::more)
      .message("Otvori_URL", &guicontrol::Otvori_URL)
      .message("provereZaFlash", &guicontrol::provereZaFlash)
      .message("GivePremissionToCameraFromAS", &guicontrol::GivePremissionToCameraFromAS);
  c.routine("menu", &guicontrol::menu)
      .routine("fadein", &guicontrol::fadein)
      .routine("fadeout", &guicontrol::fadeout)
      .routine("slowAudio", &guicontrol::slowAudio)
      .routine("rekl", &guicontrol::rekl);
  c.statik("Instance", &guicontrol::Instance)
      .statik("settingsBool", &guicontrol::settingsBool)
      .statik("hasCameraPremission", &guicontrol::hasCameraPremission);
}

}  // namespace gunsim
