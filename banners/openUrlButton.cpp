/*
 * Keeps track of the last link it made, so that repeated presses do not pile up instances.
 */
#include "banners/openUrlButton.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void openUrlButton::open() {
  // Before the first press link_ is empty and nothing is destroyed.
  if (link_) world().destroy(*link_);
  link_ = &world().instantiate(linkTemplate, &object());
}

GUNSIM_REGISTER(openUrlButton) {
  c.field("linkTemplate", &openUrlButton::linkTemplate);
  c.message("open", &openUrlButton::open);
}

}  // namespace gunsim
