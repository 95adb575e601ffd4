/*
 * Settles a case's behaviour from the jam flag as it stands at creation: either it flies and
 * sounds by itself, or it waits for update to remove it.
 */
#include "pistol/caura.h"

#include "engine/base/Random.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"

namespace gunsim {

void caura::onCreate() {
  object().transform().setLocalScale({_gameControl::mirror ? -1.0f : 1.0f, 1, 1});
  animacija = &object().require<Animator>("animator");
  if (Control::stuck) {
    animacija->play("Stuck");
    yes = true;
    // Leaving here skips the landing sound and the random pick, so randomNum keeps its earlier
    // value.
    return;
  }
  startRoutine(&caura::cauraWait);
  randomNum = Random::rangeInclusive(1, 3);
  animacija->play(randomNum == 3 ? "caura3" : randomNum == 2 ? "caura2" : "caura");
}

Routine caura::cauraWait() {
  AudioSource& sound = object().require<AudioSource>("audio source");
  sound.setPitch(_gameControl::slowmo ? 0.5f : 1.0f);
  co_await seconds(0.6f);
  sound.play();
}

void caura::update() {
  // Cases made outside a jam never set yes, so a later jam and its clearing leave them alone.
  if (yes && !Control::stuck) {
    yes = false;
    world().destroy(object());
  }
}

GUNSIM_REGISTER(caura) {
  c.field("randomNum", &caura::randomNum);
  c.routine("cauraWait", &caura::cauraWait);
}

}  // namespace gunsim
