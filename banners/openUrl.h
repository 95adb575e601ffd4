// openUrl: a link to the publisher's pages. One that is not a button opens the publisher's
// other-apps page as soon as it is created and takes the menu state to 2; one that is a button
// opens the privacy policy when pressed. The paid edition has pages of its own.
//
// Field: button. Message: _openLink.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class openUrl : public Behaviour {
 public:
  bool button = false;

  void onCreate() override;
  void _openLink();
};

}  // namespace gunsim
