// The content fields of the engine's own components (animators, sounds, particles, sprites,
// texts, images, materials, buttons, anchors). They register when the program starts, like
// behaviours, so the components library is linked whole.
#include "engine/components/Anchor.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Button.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Registry.h"

#include <cmath>
#include <limits>

namespace gunsim {

namespace {

// Matches the exact lower-case word; anything else throws with the line of the value, so a typing
// mistake in content stops the load instead of animating the wrong property.
AnimProperty propertyOf(const Value& v) {
  const std::string& p = v.asString();
  if (p == "position") return AnimProperty::Position;
  if (p == "rotation") return AnimProperty::Rotation;
  if (p == "scale") return AnimProperty::Scale;
  if (p == "color") return AnimProperty::Color;
  if (p == "shown") return AnimProperty::Shown;
  if (p == "active") return AnimProperty::Active;
  throw ContentError(
      "unknown animated property " + p + " (position, rotation, scale, color, shown, active)",
      v.line());
}

// states: { name: { loop: bool, next: name, tracks: [ {path, property, keys: [[t, v...]...]} ] } }
void parseStates(Animator& a, const Value& states, FieldContext&) {
  for (const auto& [name, body] : states.entries()) {
    // Made before the body is looked at, so a state with a null body is still added, with a clip
    // that has no tracks and no next state.
    auto clip = std::make_shared<AnimClip>();
    AnimState state{name, clip, {}};
    if (!body.isNull()) {
      for (const auto& [key, v] : body.entries()) {
        if (key == "loop") {
          clip->loop = v.asBool();
        } else if (key == "next") {
          state.next = v.asString();
        } else if (key == "tracks") {
          for (const Value& t : v.items()) {
            AnimTrack track;
            for (const auto& [tk, tv] : t.entries()) {
              if (tk == "path")
                track.path = tv.isNull() ? "" : tv.asString();
              else if (tk == "property")
                track.property = propertyOf(tv);
              else if (tk == "keys")
                for (const Value& k : tv.items()) {
                  // A time and one to four values. The key [0.5, 1, 2] gives time 0.5, v[0] = 1
                  // and v[1] = 2; values not given keep the Keyframe's defaults. The upper limit
                  // of 5 also bounds the index into f.v, which goes no higher than 3.
                  auto n = numbersOf(k, 2, 5, "a key [time, values...]");
                  Keyframe f;
                  f.time = n[0];
                  for (size_t i = 1; i < n.size(); ++i) f.v[i - 1] = n[i];
                  // Only a step back in time is refused: 0, 0.5, 0.5 passes, while 0.5 followed by
                  // 0.2 throws. Each track is checked on its own.
                  if (!track.keys.empty() && f.time < track.keys.back().time)
                    throw ContentError("keys must be in time order", k.line());
                  track.keys.push_back(f);
                }
              else
                throw ContentError("unknown track entry " + tk + " (path, property, keys)",
                                   tv.line());
            }
            // Added only after its whole entry map is read, so path, property and keys may come in
            // whatever order.
            clip->tracks.push_back(std::move(track));
          }
        } else {
          throw ContentError("unknown state entry " + key + " (loop, next, tracks)", v.line());
        }
      }
    }
    a.addState(std::move(state));
  }
}

// Shared by the drawables and the particle effect through blendField; the two spellings are
// matched exactly.
BlendMode blendOf(const Value& v) {
  const std::string& b = v.asString();
  if (b == "alpha") return BlendMode::Alpha;
  if (b == "additive") return BlendMode::Additive;
  throw ContentError("blend is alpha or additive, not " + b, v.line());
}

// A template because ParticleEffect has a blend member of its own and does not derive from
// Drawable.
template <class C>
void blendField(ClassBuilder<C>& c) {
  c.custom("blend", "alpha or additive",
           [](C& d, const Value& v, FieldContext&) { d.blend = blendOf(v); });
}

// A number field that content must keep within [lo, hi].
template <class C>
void boundedField(ClassBuilder<C>& c, const char* name, float C::*member, float lo,
                  float hi = std::numeric_limits<float>::infinity()) {
  // Captures by copy, as the setter runs after this function has returned. For the name that
  // copies only the pointer, so callers must pass text that lives on, such as a string literal.
  c.custom(name, "float", [=](C& d, const Value& v, FieldContext&) {
    const double x = v.asNumber();
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well. Both ends are allowed, and the check is made on the double before it is narrowed to
    // float.
    if (!(x >= lo && x <= hi)) {
      auto text = [](float n) { return Value::number(n).toJson(); };
      // With no upper limit the message reads "at least" the lower one; otherwise it gives both,
      // as in 0..1 for bounce.
      const std::string range =
          std::isinf(hi) ? "at least " + text(lo) : text(lo) + ".." + text(hi);
      throw ContentError(std::string(name) + " is " + range + ", not " + v.asString(), v.line());
    }
    d.*member = static_cast<float>(x);
  });
}

// The fields common to the Drawable classes, called first by each of their field functions. The
// parameter is the concrete class because ClassBuilder is typed by it. Content's shown: false
// disables the component, as setShown sets the enabled state.
template <class D>
void drawableFields(ClassBuilder<D>& c) {
  c.field("color", &D::color);
  blendField(c);
  c.field("sortingLayer", &D::sortingLayer);
  c.field("sortingOrder", &D::sortingOrder);
  c.custom("shown", "bool", [](D& d, const Value& v, FieldContext&) { d.setShown(v.asBool()); });
}

// The states are nested maps and need their own parser, while speed goes through the Animator's
// setter.
void animatorFields(ClassBuilder<Animator>& c) {
  c.field("defaultState", &Animator::defaultState).field("unscaledTime", &Animator::unscaledTime);
  c.custom("states", "map of states", parseStates);
  c.custom("speed", "float", [](Animator& a, const Value& v, FieldContext&) {
    a.setSpeed(static_cast<float>(v.asNumber()));
  });
}

// Volume, pitch and loop are private in AudioSource, so they are set through its setters; the clip
// and playOnEnable are public members and are bound directly.
void audioFields(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip);
  c.field("playOnEnable", &AudioSource::playOnEnable);
  c.custom("volume", "float", [](AudioSource& a, const Value& v, FieldContext&) {
    a.setVolume(static_cast<float>(v.asNumber()));
  });
  c.custom("pitch", "float", [](AudioSource& a, const Value& v, FieldContext&) {
    a.setPitch(static_cast<float>(v.asNumber()));
  });
  c.custom("loop", "bool",
           [](AudioSource& a, const Value& v, FieldContext&) { a.setLoop(v.asBool()); });
}

void particleFields(ClassBuilder<ParticleEffect>& c) {
  using P = ParticleEffect;
  // These are bound straight to their members with no range check here; the fields with limits
  // follow below.
  c.field("sprite", &P::sprite)
      .field("lifetime", &P::lifetime)
      .field("lifetimeSpread", &P::lifetimeSpread)
      .field("speed", &P::speed)
      .field("speedSpread", &P::speedSpread)
      .field("direction", &P::direction)
      .field("spread", &P::spread)
      .field("gravity", &P::gravity)
      .field("startSize", &P::startSize)
      .field("endSize", &P::endSize)
      .field("startColor", &P::startColor)
      .field("endColor", &P::endColor)
      .field("spinSpread", &P::spinSpread)
      .field("startRotation", &P::startRotation)
      .field("maxParticles", &P::maxParticles)
      .field("sortingLayer", &P::sortingLayer)
      .field("sortingOrder", &P::sortingOrder)
      .field("floor", &P::floor)
      .field("floorY", &P::floorY)
      .field("landSound", &P::landSound)
      .field("emitWith", &P::emitWith);
  c.custom("emitWithCount", "int", [](P& p, const Value& v, FieldContext&) {
    const double n = v.asNumber();
    // The range is tested first, so the cast to int only sees values that fit. 2.5 casts to 2,
    // differs and is refused; NaN fails the range test.
    if (!(n >= 0 && n <= 1000) || n != static_cast<int>(n))
      throw ContentError("emitWithCount is a whole number 0..1000, not " + v.asString(), v.line());
    p.emitWithCount = static_cast<int>(n);
  });
  boundedField(c, "rotationSpread", &P::rotationSpread, 0, 180);
  boundedField(c, "drag", &P::drag, 0);
  boundedField(c, "stretch", &P::stretch, 0);
  // Bounce and floorFriction multiply the velocity at each landing, so a factor above 1 would make
  // particles gain speed from the floor instead of settling.
  boundedField(c, "bounce", &P::bounce, 0, 1);
  boundedField(c, "floorFriction", &P::floorFriction, 0, 1);
  boundedField(c, "restSpeed", &P::restSpeed, 0);
  blendField(c);
  // The rate is private and set by its setter. No range is enforced, but tick spawns only while
  // the rate is above zero, so zero or less leaves just the particles asked for by emit.
  c.custom("emissionRate", "float", [](P& p, const Value& v, FieldContext&) {
    p.setEmissionRate(static_cast<float>(v.asNumber()));
  });
}

void spriteFields(ClassBuilder<SpriteRenderer>& c) {
  drawableFields(c);
  c.field("sprite", &SpriteRenderer::sprite).field("flipX", &SpriteRenderer::flipX);
}

// The text is private and goes through setText, which also records the change as a text event. An
// align word that matches none of the three throws and leaves the member as it was.
void textFields(ClassBuilder<TextLabel>& c) {
  drawableFields(c);
  c.custom("text", "text",
           [](TextLabel& t, const Value& v, FieldContext&) { t.setText(v.asString()); });
  c.field("size", &TextLabel::size)
      .field("maxWidth", &TextLabel::maxWidth)
      .field("bold", &TextLabel::bold);
  c.custom("align", "left, center or right", [](TextLabel& t, const Value& v, FieldContext&) {
    const std::string& a = v.asString();
    if (a == "left")
      t.align = TextAlign::Left;
    else if (a == "center")
      t.align = TextAlign::Center;
    else if (a == "right")
      t.align = TextAlign::Right;
    else
      throw ContentError("align is left, center or right, not " + a, v.line());
  });
}

void imageFields(ClassBuilder<Image>& c) {
  drawableFields(c);
  c.field("sprite", &Image::sprite)
      .field("size", &Image::size)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect);
}

// Only the size and the common look come from content; mainTexture is not a field here because it
// is set at run time.
void materialFields(ClassBuilder<Material>& c) {
  drawableFields(c);
  c.field("size", &Material::size);
}

void anchorFields(ClassBuilder<Anchor>& c) {
  c.field("anchor", &Anchor::anchor).field("offset", &Anchor::offset);
}

// The three messages and the key are stored as written, without a check here that a handler or key
// of that name exists. With target left out, the button's messages go to its own object.
void buttonFields(ClassBuilder<Button>& c) {
  c.field("target", &Button::target)
      .field("press", &Button::press)
      .field("release", &Button::release)
      .field("click", &Button::click)
      .field("key", &Button::key)
      .field("interactable", &Button::interactable);
}

// The lambda runs as the variable is initialised, which is what performs the registration; the
// returned true only gives the variable a value, and nothing reads it. Each string is the class
// name content uses for the component, so changing one breaks content that names it. A new
// component needs a field function above and a line here.
[[maybe_unused]] const bool registered = [] {
  registerClass<Animator>("Animator", animatorFields);
  registerClass<AudioSource>("AudioSource", audioFields);
  registerClass<ParticleEffect>("ParticleEffect", particleFields);
  registerClass<SpriteRenderer>("SpriteRenderer", spriteFields);
  registerClass<TextLabel>("TextLabel", textFields);
  registerClass<Image>("Image", imageFields);
  registerClass<Material>("Material", materialFields);
  registerClass<Button>("Button", buttonFields);
  registerClass<Anchor>("Anchor", anchorFields);
  return true;
}();

}  // namespace

}  // namespace gunsim
