/*
 * Builds a second object tree from a live one. copyObject makes the new root and copyInto fills it
 * component by component, then recurses into the children, attaching each to its new parent once
 * its own subtree is done. The new root joins the world last, so a component that cannot be copied
 * throws before the root is attached or the spawn is traced.
 */
#include "engine/components/Copy.h"

#include <memory>
#include <string>

#include "engine/base/Error.h"
#include "engine/base/Events.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

// The shown flag goes through its setter because it is the component's enabled state, not a plain
// field.
void copyLook(const Drawable& from, Drawable& to) {
  to.color = from.color;
  to.blend = from.blend;
  to.sortingLayer = from.sortingLayer;
  to.sortingOrder = from.sortingOrder;
  to.setShown(from.shown());
}

// The components and children of from, onto the detached to.
void copyInto(World& world, const Object& from, Object& to) {
  to.setTag(from.tag());
  to.setActive(from.activeSelf());
  for (size_t i = 0; i < from.componentCount(); ++i) {
    const Component& c = from.component(i);
    // Tests for the concrete classes, not for Drawable, so an Image or a Material also ends in the
    // error below.
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(&c)) {
      auto& s = to.add<SpriteRenderer>();
      s.sprite = sprite->sprite;
      s.flipX = sprite->flipX;
      copyLook(*sprite, s);
    } else if (auto* label = dynamic_cast<const TextLabel*>(&c)) {
      auto& t = to.add<TextLabel>();
      t.setText(label->text());
      t.size = label->size;
      t.align = label->align;
      t.bold = label->bold;
      copyLook(*label, t);
    } else {
      throw GameError("cannot copy " + from.name() + ": its " + c.className() +
                      " cannot be copied");
    }
  }
  for (size_t i = 0; i < from.childCount(); ++i) {
    const Object& child = from.child(i);
    auto copy = std::make_unique<Object>(world, child.name());
    // Children keep their local pose, since the parent it is relative to is copied too.
    copy->transform().setLocalPosition(child.transform().localPosition());
    copy->transform().setLocalRotation(child.transform().localRotation());
    copy->transform().setLocalScale(child.transform().localScale());
    copyInto(world, child, *copy);
    world.attach(std::move(copy), &to, false);
  }
}

}  // namespace

Object& copyObject(World& world, const Object& original) {
  auto copy = std::make_unique<Object>(world, original.name() + "(Clone)");
  // The copy has no parent, so the original's world pose becomes its local one: local x 1 under an
  // unturned, unscaled parent at x 5 gives 6.
  copy->transform().setLocalPosition(original.transform().position());
  copy->transform().setLocalRotation(original.transform().rotation());
  copy->transform().setLocalScale(original.transform().lossyScale());
  copyInto(world, original, *copy);
  if (world.tracing()) world.emit({EventKind::Spawn, copy->name(), {}, 0, {}});
  return world.attach(std::move(copy), nullptr, false);
}

}  // namespace gunsim
