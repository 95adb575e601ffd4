/*
 * Sends a button's messages; held_ pairs the release with a press, so ending the same press twice
 * sends nothing more.
 */
#include "engine/components/Button.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"

namespace gunsim {

void Button::pressButton() {
  held_ = true;
  send(press);
}

void Button::endPress() {
  if (!held_) return;
  held_ = false;
  send(release);
}

void Button::releaseButton() {
  if (!held_) return;
  endPress();
  send(click);
}

void Button::send(const std::string& message) {
  if (message.empty() || !interactable) return;
  // A target that has died counts as unset, so the message goes to this object.
  Object& to = target ? *target : object();
  to.sendMessage(message);
}

}  // namespace gunsim
