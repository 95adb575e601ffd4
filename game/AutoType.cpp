#include "game/AutoType.h"

#include "engine/components/AudioSource.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace gunsim {

void AutoType::onCreate() {
  message = object().require<TextLabel>("text label").text();
}

// Typed out again each time the caption is shown: hiding it stops the typing, and a caption
// hidden halfway would otherwise come back cut off.
void AutoType::onEnable() {
  object().require<TextLabel>("text label").setText("");
  startRoutine(&AutoType::TypeText);
}

Routine AutoType::TypeText() {
  TextLabel& label = object().require<TextLabel>("text label");
  for (char letter : message) {
    label.setText(label.text() + letter);
    if (sound) {
      AudioSource& voice = object().require<AudioSource>("audio source");
      voice.clip = sound;
      voice.play();
    }
    co_await nextFrame();
    co_await seconds(letterPause);
  }
}

GUNSIM_REGISTER(AutoType) {
  c.field("letterPause", &AutoType::letterPause).field("sound", &AutoType::sound);
  c.routine("TypeText", &AutoType::TypeText);
}

}  // namespace gunsim
