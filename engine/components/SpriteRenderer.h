// What draws in the scene: sprites, texts and images, each on a sorting layer with an order.
// Shown means the component is enabled. Colours are passed to the renderer unclamped.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace gunsim {

// Sorting layers by name; a name that is a number sorts by that number.
class SortingLayers {
 public:
  static void define(const std::string& name, int value);
  static int value(const std::string& name);
};

class Drawable : public Component {
 public:
  Color color = Color::white();
  BlendMode blend = BlendMode::Alpha;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  bool shown() const { return enabled(); }
  void setShown(bool shown) { setEnabled(shown); }
  int layerValue() const { return SortingLayers::value(sortingLayer); }

 protected:
  void attached() override;
  void detached() override;
};

class SpriteRenderer final : public Drawable {
 public:
  std::shared_ptr<Sprite> sprite;
  bool flipX = false;
};

// Shows or hides the object's sprite; an object without one is a GameError that names it.
void show(Object& object, bool shown);

enum class TextAlign { Left, Center, Right };

class TextLabel final : public Drawable {
 public:
  const std::string& text() const { return text_; }
  // Records a text event when the text changes.
  void setText(const std::string& text);
  float size = 0.3f;  // world units of one line's height
  // World units the text may take across; a longer text is drawn smaller to fit. 0: no limit.
  float maxWidth = 0;
  TextAlign align = TextAlign::Center;
  bool bold = false;

 private:
  std::string text_;
};

// A picture in the interface: a sprite drawn into a size, filled from the left by fillAmount,
// optionally keeping the sprite's aspect.
class Image final : public Drawable {
 public:
  std::shared_ptr<Sprite> sprite;
  Vec2 size{1, 1};  // world units
  float fillAmount = 1;
  bool preserveAspect = false;
};

// A textured quad whose texture is set at run time (downloaded pictures).
class Material final : public Drawable {
 public:
  std::shared_ptr<Texture> mainTexture;
  Vec2 size{1, 1};  // world units
};

}  // namespace gunsim
