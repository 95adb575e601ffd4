// AutoType: a caption that types its text out letter by letter, with a click per letter, each
// time it is shown.
//
// Fields: letterPause (seconds between letters), sound (optional clip). Routine: TypeText.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace gunsim {

class AutoType : public Behaviour {
 public:
  float letterPause = 0.12f;
  std::shared_ptr<AudioClip> sound;

  void onCreate() override;
  void onEnable() override;
  Routine TypeText();

 private:
  std::string message;
};

}  // namespace gunsim
