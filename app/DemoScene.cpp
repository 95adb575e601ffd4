/*
 * Builds a stand-alone scene straight into the world it is given: a camera, a sprite and two text
 * labels. The sprite's picture is painted here from plain rectangles, so the scene needs no
 * picture file.
 */
#include "app/DemoScene.h"

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

// A flat pistol shape: a slide, a grip and a trigger guard, in two greys.
std::shared_ptr<Texture> pistolPicture() {
  const int w = 240, h = 150;
  auto t = Texture::make(w, h, "demo pistol");
  // Fills columns x0 to x1-1 and rows y0 to y1-1 with one opaque grey. Nothing clips the
  // rectangle, so it has to lie inside the 240 by 150 picture.
  auto put = [&](int x0, int y0, int x1, int y1, uint8_t shade) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Four bytes a pixel, row after row: pixel (20, 44) starts at byte (44 * 240 + 20) * 4 =
        // 42320.
        uint8_t* p = &t->rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = p[1] = p[2] = shade;
        p[3] = 255;
      }
  };
  put(0, 0, 240, 44, 170);     // slide
  put(20, 44, 230, 62, 110);   // frame
  put(150, 62, 220, 150, 90);  // grip
  put(110, 62, 150, 70, 90);   // trigger guard
  put(110, 62, 118, 96, 90);
  put(110, 90, 150, 96, 90);
  return t;
}

}  // namespace

void buildDemoScene(World& world) {
  Object& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  auto& camera = cam.add<Camera>();
  camera.background = {0.16f, 0.18f, 0.2f, 1};

  Object& gun = world.createObject("DemoPistol");
  gun.add<SpriteRenderer>().sprite = Sprite::of(pistolPicture(), 40);

  Object& title = world.createObject("DemoTitle");
  title.transform().setPosition({0, 3.2f, 0});
  auto& label = title.add<TextLabel>();
  label.size = 0.6f;
  label.setText("gunsim");

  Object& hint = world.createObject("DemoHint");
  hint.transform().setPosition({0, -3.4f, 0});
  auto& hintLabel = hint.add<TextLabel>();
  hintLabel.size = 0.3f;
  hintLabel.color = {0.8f, 0.8f, 0.8f, 1};
  hintLabel.setText("no content found: this is the built-in demo scene");
}

}  // namespace gunsim
