#include "revolver/gunflash.h"

#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "revolver/guncontrol.h"

namespace gunsim {

constexpr int kSmokePuffs = 9;

void gunflash::onCreate() {
  anime = &animeSmoke->require<Animator>("animator");
  show(object(), false);
  show(*flash1, false);
  show(*flash2, false);
}

// Last of the event's readers: the hammer and the recoil have seen it by now.
void gunflash::update() {
  if (!guncontrol::fireend) return;
  firesprite();
  guncontrol::fireend = false;
}

// Each shot runs its own sequence; close shots overlap.
void gunflash::firesprite() {
  startRoutine(&gunflash::firespritewait);
}

Routine gunflash::firespritewait() {
  show(*flash2, true);
  co_await seconds(0.02f);
  show(*flash2, false);
  co_await seconds(0.03f);
  show(object(), true);
  co_await seconds(0.03f);
  show(object(), false);
  show(*flash1, true);
  co_await seconds(0.04f);
  show(*flash1, false);
  anime->play("smokestart");
  // A smoke object that carries particles also puffs a cloud that rises and spreads.
  if (auto* cloud = animeSmoke->get<ParticleEffect>()) cloud->emit(kSmokePuffs);
}

GUNSIM_REGISTER(gunflash) {
  c.field("flash1", &gunflash::flash1)
      .field("flash2", &gunflash::flash2)
      .field("animeSmoke", &gunflash::animeSmoke);
  c.message("firesprite", &gunflash::firesprite);
  c.routine("firespritewait", &gunflash::firespritewait);
  c.order(40);
}

}  // namespace gunsim
