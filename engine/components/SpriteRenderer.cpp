/*
 * Enters drawables in the world's list while they are attached, turns sorting layer names into
 * numbers, and records changed label texts.
 */
#include "engine/components/SpriteRenderer.h"

#include <cstdlib>
#include <map>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {
// Built on first use, so define also works during static initialization.
std::map<std::string, int>& layers() {
  static std::map<std::string, int> m{{"Default", 0}};
  return m;
}
}  // namespace

void SortingLayers::define(const std::string& name, int value) {
  layers()[name] = value;
}

int SortingLayers::value(const std::string& name) {
  auto it = layers().find(name);
  if (it != layers().end()) return it->second;
  char* end = nullptr;
  long v = std::strtol(name.c_str(), &end, 10);
  // The whole name must be a number: "12" gives 12, but "12a" gives 0.
  return end && *end == 0 && !name.empty() ? static_cast<int>(v) : 0;
}

void Drawable::attached() {
  world().enlist<Drawable>(this);
}
void Drawable::detached() {
  world().delist<Drawable>(this);
}

void show(Object& object, bool shown) {
  object.require<SpriteRenderer>("sprite").setShown(shown);
}

void TextLabel::setText(const std::string& text) {
  // An unchanged text records no event.
  if (text == text_) return;
  text_ = text;
  World& w = world();
  if (w.tracing()) w.emit({EventKind::Text, object().instancePath(), text_, 0, {}});
}

}  // namespace gunsim
