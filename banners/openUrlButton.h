// openUrlButton: the control in front of a link that opens when it is created (an openUrl that
// is not a button). Each press puts a new instance of the link's template in place of the last
// one, so every press opens the page again.
//
// Field: linkTemplate. Message: open.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class openUrlButton : public Behaviour {
 public:
  std::string linkTemplate;

  void open();

 private:
  Ref<Object> link_;
};

}  // namespace gunsim
