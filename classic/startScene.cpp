#include "classic/startScene.h"

#include "classic/thegame.h"
#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "services/HostActivity.h"

namespace gunsim {

namespace {

void tint(Object& o, Color color) {
  o.require<SpriteRenderer>("sprite").color = color;
}

}  // namespace

void startScene::onCreate() {
  pozadina = world().find("Pozadina");
  tint(*pozadina, Color::gray());
  animestart = &startObj->require<Animator>("animator");
  animestart->play("iddle");
  thegame::loaded = true;
  showPlayText();
}

// Every button whose name the pick bears acts, in this order.
void startScene::update() {
  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  const std::string& name = hit->name();
  auto handOver = [&](const Ref<Object>& button, const char* method) {
    if (name != button->name()) return;
    Log::info(method);
    hostCall(world(), method, {""});
  };
  if (name == select->name()) play();
  handOver(more, "more");
  handOver(rate, "rate");
  handOver(share, "share");
}

void startScene::play() {
  startRoutine(&startScene::startwait);
}

// A second press within the second writes 2 again, which changes nothing.
Routine startScene::startwait() {
  thegame::loaded = false;
  animestart->play("play");
  showPlayText();
  co_await seconds(1.0f);
  thegame::menuInt = 2;
  tint(*pozadina, Color::white());
}

// The caption sorts above the loading cover, so it stays lit while the wheel loads.
void startScene::showPlayText() {
  TextLabel& text = PlayText->require<TextLabel>("text");
  text.sortingLayer = "1000";
  text.setShown(true);
}

GUNSIM_REGISTER(startScene) {
  c.field("startObj", &startScene::startObj)
      .field("more", &startScene::more)
      .field("rate", &startScene::rate)
      .field("share", &startScene::share)
      .field("PlayText", &startScene::PlayText)
      .field("select", &startScene::select);
  c.message("play", &startScene::play);
  c.routine("startwait", &startScene::startwait);
}

}  // namespace gunsim
