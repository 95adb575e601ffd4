// Button: a press, a release and a click on its object's collider call public handlers of a
// behaviour by name (messages to the target object, by default its own). It may carry a keyboard
// shortcut, pressed and released with the key.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class Button final : public Behaviour {
 public:
  Ref<Object> target;   // receives the messages; empty: this object
  std::string press;    // message on press
  std::string release;  // message on release (wherever the pointer is)
  std::string click;    // message on release over the button
  std::string key;      // keyboard shortcut, e.g. "space", "r", "left"
  bool interactable = true;

  void onPointerDown() override { pressButton(); }
  void onPointerUp() override { endPress(); }
  void onPointerClick() override { send(click); }

  // A keyboard shortcut: its press presses the button, its release also counts as a click.
  void pressButton();
  void releaseButton();
  bool held() const { return held_; }

 private:
  void endPress();
  void send(const std::string& message);
  bool held_ = false;
};

}  // namespace gunsim
