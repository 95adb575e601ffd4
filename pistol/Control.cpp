#include "pistol/Control.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/shakeRotate.h"
#include "services/HostActivity.h"
#include "services/_gplay.h"
#include "services/mirrorC.h"

namespace gunsim {

namespace {

// A component of the named scene object. A missing one is kept as a reference that fails on
// use, so only the step that needs it stops, with the name in the log.
template <class T>
Ref<T> named(World& w, const std::string& name, const char* what) {
  Object* o = w.findObject(name);
  T* c = o ? o->get<T>() : nullptr;
  return c ? Ref<T>(c) : Ref<T>::missing(std::string(what) + " on " + name);
}

template <class T>
Ref<T> own(Object& o, const char* what) {
  T* c = o.get<T>();
  return c ? Ref<T>(c) : Ref<T>::missing(std::string(what) + " on " + o.name());
}

}  // namespace

// ---- Start-up: a new pistol stands empty, slide forward, safety on, magazine out --------------

void Control::start() {
  World& w = world();
  invoke("provera", 1.3f);
  L4 = named<ParticleEffect>(w, "l4", "particle effect");
  if (L4) {
    L4->setEmissionRate(0);
    L4->setPlaybackSpeed(10);
  }
  bulletfired = 0;
  mirotrig = true;
  if (metakCev) show(*metakCev, false);
  if (cauraObj) show(*cauraObj, false);

  TrigerAudio = named<AudioSource>(w, "TrigerAudio", "audio source");
  LockAudio = named<AudioSource>(w, "LockAudio", "audio source");
  BtrigerAudio = named<AudioSource>(w, "BtrigerAudio", "audio source");
  ClipAudio = named<AudioSource>(w, "ClipAudio", "audio source");
  RepetirStartAudio = named<AudioSource>(w, "RepetirStartAudio", "audio source");
  RepetirStopAudio = named<AudioSource>(w, "RepetirStopAudio", "audio source");
  OutSlide = named<AudioSource>(w, "OutSlide", "audio source");
  ShellFall = named<AudioSource>(w, "ShellFall", "audio source");
  BulletFall = named<AudioSource>(w, "BulletFall", "audio source");
  SparkEFF = named<ParticleEffect>(w, "SparkEFF", "particle effect");
  SmokeEFF = named<ParticleEffect>(w, "SmokeEFF", "particle effect");
  CauraEFF = named<ParticleEffect>(w, "CauraEFF", "particle effect");
  MetakEFF = named<ParticleEffect>(w, "MetakEFF", "particle effect");
  shotSound = own<AudioSource>(object(), "shot sound");
  shake = animatorOf(&object());

  brojmetkova = 0;
  repetirOn = false;
  kocnicaOn = true;
  okidacOn = false;
  dugmeOn = true;

  sarzerA = animatorOf(sarzer);
  repetirA = animatorOf(repetirObj);
  okidacA = animatorOf(okidac);
  backtrigA = animatorOf(backTrig);
  kocnicaA = animatorOf(kocnica);
}

void Control::onDisable() {
  if (L4) {
    L4->setEmissionRate(1);
    L4->setPlaybackSpeed(1);
  }
}

void Control::provera() {
  guicontrol::Instance->provereZaFlash();
}

// ---- Every frame ----------------------------------------------------------------------------

void Control::update() {
  const float p = _gameControl::slowmo ? 0.5f : 1.0f;
  for (const Ref<AudioSource>* s : {&TrigerAudio, &LockAudio, &BtrigerAudio, &ClipAudio,
                                    &RepetirStartAudio, &RepetirStopAudio, &shotSound, &BulletFall})
    (*s)->setPitch(p);

  if (mirotrig) {
    mirrorC::Matriks = _gameControl::mirror ? -1 : 1;
    mirotrig = false;
  }
  if (_gameControl::ammo && !dugmeOn) brojmetkova = BulletNum;
  GuiNum = BulletNum;
  if (brojmetkova == 0) {
    show(*metakCev, false);
    show(*cauraObj, false);
  }

  Input& in = world().input();
  if (!guicontrol::settingsBool && in.pointerWentDown()) {
    if (Object* hit = world().pick(in.pointerPosition())) {
      const std::string name = hit->name();
      if (name == backTrig->name()) hammerToggle();
      if (name == okidac->name()) Okidac();
      if (name == kocnica->name()) kocnicaMode();
      if (name == dugme->name()) startRoutine(&Control::dugmeS);
    }
  }
  if (in.pointerWentUp()) pointerReleased(true);
}

// A lifted pointer ends a burst and lets a slide dragged past its rear limit run forward.
void Control::pointerReleased(bool realPointer) {
  okidacA->play("okidacstop");
  rafalBool = false;
  if (rep) {
    recoil();
    RepetirStopAudio->play();
    if (realPointer) shakeRotate::tilt(0.4f, 0);
  }
  rep = false;
}

void Control::okidacStopGui() {
  pointerReleased(false);
}

// ---- Trigger pull ---------------------------------------------------------------------------

void Control::Okidac() {
  TrigerAudio->play();
  shake->setSpeed(1);
  stopRoutine(&Control::rafalControl);
  okidacOn = true;
  if (!kocnicaOn) {
    btrigOn = false;
    backtrigA->play("backtrigerStop");
  }
  okidacA->setSpeed(stuck ? 0.1f : 1.0f);
  okidacA->play(okidacSlide ? "okidacSlide" : "okidac");
  if (repetirOn || kocnicaOn || brojmetkova < 1 || stuck || firstRecoil) {
    startRoutine(&Control::ShakeDryShot);
    return;
  }
  if (rafalBo || _gameControl::rafal) {
    rafalBool = true;
    startRoutine(&Control::rafalControl);
  } else {
    recoil();
  }
}

// ---- Slide-cycle step: each call moves the slide one way ----------------------------------

void Control::recoil() {
  if (stuck) {
    startRoutine(&Control::stuckWait);
    return;
  }
  repetirA->setSpeed(rafalFloat + 2);
  repetirOn = !repetirOn;
  if (repetirOn) {
    repetirA->play("start");
    BtrigerAudio->play();
    if (brojmetkova < 1) return;
    if (okidacOn) {
      shot();
    } else if (!firstRecoil) {
      show(*metakCev, false);
      throwOutCartridge();
    }
  } else {
    slideForward();
  }
}

// After a shot the slide cocks the hammer; worked by hand it chambers a cartridge, if any.
void Control::slideForward() {
  repetirA->play("repetir");
  if (okidacOn)
    backtrigA->play("backtriger");
  else
    firstRecoil = false;
}

// The chambered live cartridge leaves the gun and lands.
void Control::throwOutCartridge() {
  MetakEFF->emit(1);
  startRoutine(&Control::bullet);
  --brojmetkova;
}

// ---- One shot -------------------------------------------------------------------------------

void Control::shot() {
  --brojmetkova;
  _gplay::countShot();
  startRoutine(&Control::pukniWait);
  startRoutine(&Control::shakeWait);
}

Routine Control::pukniWait() {
  ++bulletfired;
  stopRoutine(&Control::shakeWait);  // the previous shot's tail must not undo this shot's tilt
  backtrigA->play("backtrigerStop");
  startRoutine(&Control::shell);
  SparkEFF->emit(15);
  shotSound->play();

  co_await seconds(rafalFloat / 2.2f);

  SmokeEFF->emit(1);
  if (brojmetkova == 0) {  // the last cartridge: the slide stays back
    firstRecoil = true;
    okidacOn = false;
  } else if (stuck) {  // jammed: the slide hangs half open
    show(*cauraObj, false);
    repetirA->setSpeed(0.5f);
    repetirA->play("stuckRep");
    RepetirStopAudio->play();
  } else {
    recoil();
    RepetirStopAudio->play();
  }
  show(*cauraObj, false);
  show(*metakCev, false);
  CauraEFF->emit(1);
  Options();
}

Routine Control::shakeWait() {
  show(*cauraObj, true);
  co_await seconds(0.065f);
  shakeRotate::tilt(0.4f, 5);
  shake->play("shake");
  co_await seconds(0.08f);
  shakeRotate::tilt(0.2f, 0);
}

Routine Control::shell() {
  ShellFall->setPitch(_gameControl::slowmo ? 0.5f : 1.0f);
  co_await seconds(1.2f);
  ShellFall->play();
}

Routine Control::bullet() {
  co_await seconds(0.95f);
  BulletFall->play();
}

// A failing host call ends this step: after the shot's effects, and before "Vibrate".
void Control::Options() {
  shotFlashAndVibrate(world(), guicontrol::Instance->FlashTurnedOn == 1, _gameControl::vibrate);
}

Routine Control::ShakeDryShot() {
  return shakeRotate::dryShake(0.18f, 0.04f);
}

// ---- Hammer ---------------------------------------------------------------------------------

// Cosmetic: the trigger pull never looks at the hammer.
void Control::hammerToggle() {
  BtrigerAudio->play();
  btrigOn = !btrigOn;
  backtrigA->play(btrigOn ? "backtriger" : "backtrigerStop");
}

void Control::btriger() {
  if (btrigOn) {
    BtrigerAudio->play();
    backtrigA->play("backtriger");
  } else {
    backtrigA->play("backtrigerStop");
  }
}

// ---- Safety lever: safe, fire, then burst where the lever has one --------------------------

void Control::kocnicaMode() {
  LockAudio->play();
  swtichKocnica = swtichKocnica == 3 ? 1 : swtichKocnica + 1;
  if (swtichKocnica == 3 && !rafal) swtichKocnica = 1;  // no burst position: back to safe
  switch (swtichKocnica) {
    case 1:
      rafalBool = false;  // ends a running burst before its next shot
      rafalBo = false;
      kocnicaA->play("kocnica");
      kocnicaOn = true;
      break;
    case 2:
      kocnicaA->play("kocnicaOff");
      kocnicaOn = false;
      rafalBo = false;
      break;
    default:
      kocnicaA->play("kocnicaRep");
      rafalBool = true;
      rafalBo = true;
      kocnicaOn = false;
      break;
  }
}

// ---- Slide worked by hand: panel buttons ----------------------------------------------------

void Control::recoilBut() {
  startRoutine(&Control::recoilWait);
}

// A full rack from the panel; with the slide locked back, only its release.
Routine Control::recoilWait() {
  if (repetirOn) {
    recoil();
    RepetirStopAudio->play();
    co_return;
  }
  show(*cauraObj, false);
  RepetirStartAudio->play();
  okidacOn = false;
  recoil();
  co_await seconds(0.1f);
  recoil();
  RepetirStopAudio->play();
}

// Inverts the slide flag rather than setting it, so a press on a locked slide marks it forward.
void Control::repetirDown() {
  repetirA->setSpeed(rafalFloat + 2);
  repetirOn = !repetirOn;
  shakeRotate::tilt(0.2f, 2);
  repetirA->play("start");
  RepetirStartAudio->play();
  if (brojmetkova < 1) return;
  if (okidacOn) {
    shot();
  } else if (!firstRecoil) {
    show(*metakCev, false);
    startRoutine(&Control::bulletOut);
    Log::info("Ide li ovde   repetir         7");
  }
}

Routine Control::bulletOut() {
  co_await seconds(0.15f);
  throwOutCartridge();
}

void Control::repetirUp() {
  repetirA->setSpeed(rafalFloat + 2);
  repetirOn = false;
  shakeRotate::tilt(0.1f, 0);
  slideForward();
  RepetirStopAudio->play();
}

// ---- Slide dragged by the player (gizmo) ------------------------------------------------------

void Control::repetirReflectionDOWN() {
  if (!firstRecoil) show(*metakCev, true);  // the chambered cartridge shows through the port
}

// Once per drag, when the slide passes its rear limit; the pointer release runs it forward.
void Control::repetirReflection() {
  if (!firstRecoil && !stuck && brojmetkova >= 1) {
    show(*metakCev, false);
    throwOutCartridge();
  }
  okidacOn = false;
  repetirOn = true;
  firstRecoil = false;
  rep = true;
  shakeRotate::tilt(0.3f, 3);
  RepetirStartAudio->play();
  btrigOn = true;
  btriger();
}

void Control::repetirReflectionUP() {
  show(*metakCev, false);
}

// ---- Magazine -------------------------------------------------------------------------------

// Taking the magazine out leaves only a chambered cartridge.
void Control::magazineOut() {
  shakeRotate::tilt(0.08f, -1);
  show(*cauraObj, false);
  ClipAudio->play();
  dugme->require<SpriteRenderer>("sprite").color = Color::gray();
  sarzerA->play("sarzer");
  if (brojmetkova < 1 || repetirOn || firstRecoil) {
    firstRecoil = true;
    brojmetkova = 0;
    show(*metakCev, false);
  } else {
    brojmetkova = 1;
  }
  reklamaStart();
}

void Control::magazineIn() {
  show(*cauraObj, false);
  ClipAudio->setPitch(1.2f);  // the per-frame pitch puts it back next frame
  ClipAudio->play();
  brojmetkova += BulletNum;
  dugme->require<SpriteRenderer>("sprite").color = Color::white();
  sarzerA->play("sarzerStop");
}

// Both invert the magazine flag: it follows the number of messages, not their kind.
void Control::magDown() {
  dugmeOn = !dugmeOn;
  magazineOut();
}

void Control::magUp() {
  dugmeOn = !dugmeOn;
  magazineIn();
  startRoutine(&Control::shakeMag);
}

Routine Control::shakeMag() {
  co_await seconds(0.28f);
  shakeRotate::tilt(0.08f, 0);
}

void Control::dugmePre() {
  startRoutine(&Control::dugmeS);
}

// The magazine button: every press runs the removal steps; a press that puts the magazine in
// then adds a full one, so the count becomes BulletNum plus the chambered cartridge.
Routine Control::dugmeS() {
  dugmeOn = !dugmeOn;
  if (dugme) magazineOut();
  if (dugmeOn) co_return;
  magazineIn();
  co_await shakeMag();
}

// Counts magazine removals that followed a shot; every fourth one asks for an advertisement.
void Control::reklamaStart() {
  if (bulletfired != reklamaRate) {
    ++reklamaCount;
    reklamaRate = bulletfired;
  }
  if (reklamaCount >= 5) {
    reklamaCount = 1;
    if (!_gameControl::PROversion) hostCall(world(), "reklama_Home_NoAdmob", {""});
  }
}

// ---- Burst: the slide-cycle step at a fixed interval while the trigger is held -------------

Routine Control::rafalControl() {
  while (rafalBool && brojmetkova >= 1 && !firstRecoil) {
    okidacOn = true;
    recoil();
    co_await seconds(rafalFloat);
  }
}

// ---- Jam clearing ---------------------------------------------------------------------------

Routine Control::stuckWait() {
  repetirA->setSpeed(0.5f);
  repetirA->play("repetir");
  OutSlide->play();
  stuck = false;
  show(*cauraObj, false);
  CauraEFF->emit(1);
  startRoutine(&Control::shell);
  co_await seconds(0.1f);
  recoil();
}

GUNSIM_REGISTER(Control) {
  c.field("BulletNum", &Control::BulletNum)
      .field("rafal", &Control::rafal)
      .field("okidacSlide", &Control::okidacSlide)
      .field("cauraObj", &Control::cauraObj)
      .field("metakCev", &Control::metakCev)
      .field("dugme", &Control::dugme)
      .field("repetirObj", &Control::repetirObj)
      .field("backTrig", &Control::backTrig)
      .field("okidac", &Control::okidac)
      .field("kocnica", &Control::kocnica)
      .field("sarzer", &Control::sarzer);
  c.message("OkidacGui", &Control::Okidac)
      .message("okidacStopGui", &Control::okidacStopGui)
      .message("recoil", &Control::recoil)
      .message("recoilBut", &Control::recoilBut)
      .message("repetirDown", &Control::repetirDown)
      .message("repetirUp", &Control::repetirUp)
      .message("repetirReflectionDOWN", &Control::repetirReflectionDOWN)
      .message("repetirReflection", &Control::repetirReflection)
      .message("repetirReflectionUP", &Control::repetirReflectionUP)
      .message("dugmePre", &Control::dugmePre)
      .message("magUp", &Control::magUp)
      .message("magDown", &Control::magDown)
      .message("kocnicaMode", &Control::kocnicaMode)
      .message("provera", &Control::provera)
      .message("Okidac", &Control::Okidac)
      .message("Options", &Control::Options);
  c.routine("pukniWait", &Control::pukniWait)
      .routine("shakeWait", &Control::shakeWait)
      .routine("shell", &Control::shell)
      .routine("bullet", &Control::bullet)
      .routine("ShakeDryShot", &Control::ShakeDryShot)
      .routine("recoilWait", &Control::recoilWait)
      .routine("bulletOut", &Control::bulletOut)
      .routine("dugmeS", &Control::dugmeS)
      .routine("shakeMag", &Control::shakeMag)
      .routine("rafalControl", &Control::rafalControl)
      .routine("stuckWait", &Control::stuckWait);
  c.statik("brojmetkova", &Control::brojmetkova)
      .statik("GuiNum", &Control::GuiNum)
      .statik("repetirOn", &Control::repetirOn)
      .statik("kocnicaOn", &Control::kocnicaOn)
      .statik("okidacOn", &Control::okidacOn)
      .statik("dugmeOn", &Control::dugmeOn)
      .statik("firstRecoil", &Control::firstRecoil)
      .statik("stuck", &Control::stuck)
      .statik("rafalFloat", &Control::rafalFloat)
      .statik("mirotrig", &Control::mirotrig);
}

}  // namespace gunsim
