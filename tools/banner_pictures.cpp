// banner_pictures: draws the sample banner set that `make banners` serves: one wide banner
// picture for each of three made-up apps of the publisher, and the list that names the
// promoted app.
//
//   banner_pictures OUT_DIR FILES        (e.g. tools/banner-server
//   com.gunsimstudio.gunsim.wide.google)
//
// writes OUT_DIR/FILES_1.png to _3.png and OUT_DIR/FILES.txt. Re-run it when a banner changes.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace gunsim;

namespace {

// 6.4 : 1, the shape of a phone's banner, at 100 pixels per world unit.
constexpr int kW = 1280, kH = 200;
constexpr float kUnit = 100;

// The app the list promotes: a touch on any of the banners opens its store page.
constexpr const char* kPromotedApp = "com.gunsimstudio.rangeday";

struct App {
  const char* title;
  const char* tagline;
  Color top, bottom;  // the background's gradient
  Color accent;       // the button
  enum Icon { Target, Clay, Arrow } icon;
};

// The order sets the file numbers: the first entry becomes FILES_1.png, the last FILES_3.png.
const App kApps[] = {
    {"RANGE DAY",
     "Paper targets, steel plates and a clock to beat",
     {0.09f, 0.36f, 0.30f, 1},
     {0.03f, 0.15f, 0.14f, 1},
     {0.96f, 0.76f, 0.16f, 1},
     App::Target},
    {"CLAY BREAK",
     "Pull! Trap and skeet over a summer field",
     {0.93f, 0.49f, 0.20f, 1},
     {0.45f, 0.13f, 0.16f, 1},
     {0.20f, 0.62f, 0.86f, 1},
     App::Clay},
    {"BOWSTRING",
     "Recurve, longbow and a windy meadow",
     {0.23f, 0.22f, 0.52f, 1},
     {0.08f, 0.07f, 0.20f, 1},
     {0.55f, 0.85f, 0.35f, 1},
     App::Arrow},
};

// A picture painted pixel by pixel, with soft edges.
struct Canvas {
  // Shared, so that the painting helpers can return the picture after their Canvas is gone.
  std::shared_ptr<Texture> texture;
  explicit Canvas(int w, int h) : texture(Texture::make(w, h)) {}
  int w() const { return texture->width; }
  int h() const { return texture->height; }

  // Blends colour c over pixel (x, y) with coverage a (0..1).
  void blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= w() || y >= h() || a <= 0) return;
    uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * w() + x) * 4];
    a = std::min(1.0f, a) * c.a;
    // The colours are stored unmultiplied by alpha, so the weighted sum is divided by the
    // resulting alpha. White at half coverage over a fully transparent pixel gives out = 0.5 and v
    // = 0.5 / 0.5 = 1: the pixel stays pure white with alpha 128, and soft edges do not darken.
    // When out is 0 there is nothing to divide by, and the colour becomes 0.
    const float old = p[3] / 255.0f, out = a + old * (1 - a);
    const float rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      const float v = out > 0 ? (rgb[i] * a + p[i] / 255.0f * old * (1 - a)) / out : 0;
      p[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    p[3] = static_cast<uint8_t>(std::lround(out * 255));
  }

  // Every pixel by its signed distance to a shape: inside where negative, a pixel of blur.
  template <class Distance>
  void fill(Color c, Distance d) {
    // The distance is taken at the pixel's centre, hence the added 0.5. A centre half a pixel
    // inside the edge gets full coverage, one on the edge gets half, and one half a pixel outside
    // gets none.
    for (int y = 0; y < h(); ++y)
      for (int x = 0; x < w(); ++x)
        blend(x, y, c, std::clamp(0.5f - d(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
  }
  void disc(float cx, float cy, float r, Color c) {
    fill(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void ring(float cx, float cy, float r, float width, Color c) {
    // The radius is that of the middle of the band: r = 38 with width 6 covers 35 to 41.
    fill(c, [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; });
  }
  void roundedRect(float x0, float y0, float x1, float y1, float radius, Color c) {
    fill(c, [=](float x, float y) {
      // How far the point lies outside the rectangle shrunk by the radius on each side, 0 within
      // it. The radius may be at most half the shorter side; at exactly half, as on the button (80
      // high, radius 40), the ends are half circles.
      const float dx = std::max({x0 + radius - x, 0.0f, x - (x1 - radius)});
      const float dy = std::max({y0 + radius - y, 0.0f, y - (y1 - radius)});
      return std::hypot(dx, dy) - radius;
    });
  }
  // A thick line from (ax, ay) to (bx, by).
  void line(float ax, float ay, float bx, float by, float width, Color c) {
    fill(c, [=](float x, float y) {
      const float vx = bx - ax, vy = by - ay;
      // The nearest point of the segment as a fraction of its length. Clamping it to 0..1 gives
      // the line round ends. The two ends must differ, because the squared length is the divisor.
      const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
      return std::hypot(x - ax - t * vx, y - ay - t * vy) - width / 2;
    });
  }
};

Color mix(Color a, Color b, float t) {
  // The result is opaque whatever the alphas of a and b.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The background: the app's gradient with a band of light across it.
std::shared_ptr<Texture> background(const App& app) {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float t = static_cast<float>(y) / (kH - 1);
      // The band is centred at x = 704 on the top row and moves 1.6 pixels left with each row, to
      // about 386 on the last. It adds at most 7% white and fades to nothing 260 pixels to either
      // side.
      const float band = 0.07f * std::max(0.0f, 1 - std::abs((x - 0.55f * kW) + 1.6f * y) / 260.0f);
      c.blend(x, y, mix(mix(app.top, app.bottom, t), {1, 1, 1, 1}, band), 1);
    }
  return c.texture;
}

std::shared_ptr<Texture> icon(const App& app) {
  constexpr int kSide = 160;
  constexpr float m = kSide / 2.0f;
  Canvas c(kSide, kSide);
  c.roundedRect(2, 2, kSide - 2, kSide - 2, 30, {0.97f, 0.96f, 0.92f, 1});
  switch (app.icon) {
    case App::Target:
      // Largest first, since each disc covers the middle of the one before: radii 62, 50, 38, 26
      // and 14, red on the even steps, so both the rim and the centre are red.
      for (int i = 0; i < 5; ++i)
        c.disc(m, m, 62 - i * 12.0f,
               i % 2 ? Color{0.97f, 0.96f, 0.92f, 1} : Color{0.80f, 0.12f, 0.12f, 1});
      c.line(m - 50, m + 48, m + 4, m - 4, 5, {0.15f, 0.15f, 0.17f, 1});
      break;
    case App::Clay:
      // A faint shadow, offset right and down; it has to be painted before the disc that covers
      // most of it.
      c.disc(m + 6, m + 8, 52, {0, 0, 0, 0.18f});
      c.disc(m, m, 52, {0.92f, 0.45f, 0.12f, 1});
      c.ring(m, m, 38, 6, {0.62f, 0.25f, 0.06f, 1});
      c.disc(m, m, 14, {0.62f, 0.25f, 0.06f, 1});
      for (int i = 0; i < 6; ++i) {
        // Steps of about a sixth of a turn. The strokes run from radius 58 to 72, clear of the
        // disc's edge at 52.
        const float a = i * 1.047f + 0.3f;
        c.line(m + 58 * std::cos(a), m + 58 * std::sin(a), m + 72 * std::cos(a),
               m + 72 * std::sin(a), 5, {0.92f, 0.45f, 0.12f, 1});
      }
      break;
    case App::Arrow:
      c.ring(m, m, 54, 10, {0.23f, 0.22f, 0.52f, 1});
      c.ring(m, m, 30, 10, {0.23f, 0.22f, 0.52f, 1});
      c.disc(m, m, 10, {0.85f, 0.18f, 0.18f, 1});
      c.line(18, 142, m, m, 6, {0.35f, 0.23f, 0.12f, 1});
      // Fletching at the tail, swept back from the shaft.
      for (float k : {6.0f, 18.0f}) {
        // The shaft rises at 45 degrees from (18, 142), so 0.707 turns k, a distance along it in
        // pixels, into equal steps in x and y: k = 6 gives about (22.2, 137.8).
        const float px = 18 + k * 0.707f, py = 142 - k * 0.707f;
        c.line(px, py, px - 14, py - 2, 5, {0.85f, 0.18f, 0.18f, 1});
        c.line(px, py, px + 2, py + 14, 5, {0.85f, 0.18f, 0.18f, 1});
      }
      break;
  }
  return c.texture;
}

std::shared_ptr<Texture> button(const App& app) {
  Canvas c(260, 84);
  c.roundedRect(2, 2, 258, 82, 40, app.accent);
  return c.texture;
}

Object& quad(World& world, const char* name, std::shared_ptr<Texture> texture, Vec3 at, int order) {
  Object& o = world.createObject(name);
  o.transform().setPosition(at);
  Material& m = o.add<Material>();
  // Sized so that one texture pixel covers one banner pixel: the 160-pixel icon is 1.6 units wide.
  // This must come before the move below, which empties the pointer.
  m.size = {texture->width / kUnit, texture->height / kUnit};
  m.mainTexture = std::move(texture);
  m.sortingOrder = order;
  return o;
}

void text(World& world, const std::string& words, Vec3 at, float size, bool bold, Color color,
          TextAlign align, int order) {
  Object& o = world.createObject(words);
  o.transform().setPosition(at);
  TextLabel& label = o.add<TextLabel>();
  label.setText(words);
  label.size = size;
  label.bold = bold;
  label.color = color;
  label.align = align;
  label.sortingOrder = order;
}

// One banner, drawn as the game would draw its scene: world units are 100 pixels.
std::shared_ptr<Texture> drawBanner(const App& app, SdlRenderer& renderer) {
  // A new world for each banner, so nothing of the previous one is drawn again.
  World world;
  world.setScreenSize({kW, kH});
  Object& cam = world.createObject("cam");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  Camera& camera = cam.add<Camera>();
  // Half the visible height in world units: 200 / 100 / 2 = 1.
  camera.orthographicSize = kH / kUnit / 2;
  // All the pieces share z = 0 and are layered by sorting order: background 0, icon and button 1,
  // words 2.
  quad(world, "background", background(app), {0, 0, 0}, 0);
  quad(world, "icon", icon(app), {-5.35f, 0, 0}, 1);
  text(world, app.title, {-4.2f, 0.3f, 0}, 0.72f, true, {1, 1, 1, 1}, TextAlign::Left, 2);
  text(world, app.tagline, {-4.2f, -0.42f, 0}, 0.3f, false, {0.9f, 0.92f, 0.95f, 1},
       TextAlign::Left, 2);
  text(world, "GUNSIM STUDIO", {5.0f, 0.62f, 0}, 0.2f, true, {1, 1, 1, 0.75f}, TextAlign::Center,
       2);
  quad(world, "button", button(app), {5.0f, -0.18f, 0}, 1);
  text(world, "GET IT FREE", {5.0f, -0.2f, 0}, 0.3f, true, {0.08f, 0.08f, 0.1f, 1},
       TextAlign::Center, 2);
  renderer.drawScene(world);
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = renderer.readPixels(&w, &h);
  // A read-back of another size would not fit the texture made below; main reports the null as a
  // picture not written.
  if (w != kW || h != kH) return nullptr;
  auto out = Texture::make(kW, kH, app.title);
  out->rgba = std::move(pixels);
  // Every fourth byte from index 3 is an alpha, set to opaque whatever the drawing left there.
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  return out;
}

// Replaces an existing file. If it cannot be opened, the stream is already in a failed state, the
// write does nothing and the result is false.
bool writeFile(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: banner_pictures OUT_DIR FILES\n");
    return 2;
  }
  const std::string base = std::string(argv[1]) + "/" + argv[2];
  // Added before the renderer is made, so that errors logged during its setup are printed too.
  Log::addSink([](const LogLine& l) {
    if (l.level == LogLevel::Error) std::fprintf(stderr, "%s\n", l.text.c_str());
  });
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  std::string error;
  auto renderer = SdlRenderer::headless(kW, kH, {}, &error);
  if (!renderer) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  SdlImageCodec codec;
  int n = 0;
  // One renderer serves all the banners. The first failure ends the run with 1, leaving the
  // pictures already written in place and the list untouched, as it is written last.
  for (const App& app : kApps) {
    auto picture = drawBanner(app, *renderer);
    // A banner that could not be drawn becomes an empty PNG, so the check below handles it
    // together with a failed encoding.
    const std::vector<uint8_t> png = picture ? codec.encodePng(*picture) : std::vector<uint8_t>();
    const std::string path = base + "_" + std::to_string(++n) + ".png";
    if (png.empty() || !writeFile(path, png.data(), png.size())) {
      std::fprintf(stderr, "%s: not written\n", path.c_str());
      return 1;
    }
    std::printf("%s: %s, %zu bytes\n", path.c_str(), app.title, png.size());
  }
  // No line break at the end: it would become part of the app id.
  const std::string list = std::string("id=") + kPromotedApp;
  if (!writeFile(base + ".txt", list.data(), list.size())) {
    std::fprintf(stderr, "%s.txt: not written\n", base.c_str());
    return 1;
  }
  std::printf("%s.txt: %s\n", base.c_str(), list.c_str());
  SDL_Quit();
  return 0;
}
