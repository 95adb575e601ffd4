/*
 * Turns a World and its Overlay into pixels through SDL2, either in a window or on an in-memory
 * surface. For one camera after another, in order of depth, drawables and particles become Quads
 * in screen pixels, are sorted from back to front and drawn as plain copies where possible,
 * otherwise as triangles. Overlay commands go on top, directly in pixel coordinates. Textures,
 * fonts and rendered texts are cached in Impl and shared by all these steps, so a sweep of the
 * caches may run only while no collected Quad is still to be drawn. Screenshots read the finished
 * frame back before it is presented and write it as a PNG.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlSystem.h"

namespace gunsim {

namespace {

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The
// clamp comes first because converting a float outside the byte's range is undefined.
Uint8 toByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color toSdl(Color c) {
  return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// PNG stores its integers with the highest byte first, whatever the machine's own order: 13
// becomes 00 00 00 0d.
void putBigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers type and data; `from` is therefore
// taken after the length has been written. The type must have four characters.
void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t from = out.size();
  out.append(type, 4);
  out += data;
  putBigEndian(out, static_cast<uint32_t>(crc32(
                        0, reinterpret_cast<const Bytef*>(out.data() + from), out.size() - from)));
}

// RGBA rows as a PNG, compressed at zlib's fastest level: a screenshot is taken between frames,
// and the default level costs more than drawing several of them. Each row is stored as its
// difference from the one above, which keeps flat areas small.
bool writePng(const std::string& path, const uint8_t* rgba, int w, int h) {
  const size_t row = static_cast<size_t>(w) * 4;
  // One extra byte per row holds the filter number: a 2×2 picture has rows of 8 bytes and needs (8
  // + 1) * 2 = 18.
  std::string raw((row + 1) * h, '\0');
  for (int y = 0; y < h; ++y) {
    const uint8_t* line = rgba + row * y;
    char* to = raw.data() + (row + 1) * y;
    to[0] = static_cast<char>(y == 0 ? 0 : 2);  // filter: none, then up
    // The difference wraps to a byte, as the PNG filter expects: 10 under 20 is stored as 246, and
    // the reader gets 20 + 246 = 266, which is 10 again modulo 256.
    for (size_t i = 0; i < row; ++i)
      to[1 + i] = static_cast<char>(y == 0 ? line[i] : line[i] - line[i - row]);
  }
  // compressBound() gives the worst case; compress2() then puts the real size in packedSize, and
  // the buffer is cut to it so that no padding ends up in the chunk.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), raw.size(), Z_BEST_SPEED) != Z_OK)
    return false;
  packed.resize(packedSize);
  std::string png = "\x89PNG\r\n\x1a\n", header;
  putBigEndian(header, static_cast<uint32_t>(w));
  putBigEndian(header, static_cast<uint32_t>(h));
  // The length is passed explicitly because the literal contains zero bytes, at which a plain
  // conversion to a string would stop.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closed by hand: a full disk shows only when the last bytes are flushed.
  out.close();
  // The stream keeps its failure state, so this one test covers opening, writing and closing.
  return !out.fail();
}

// A quad ready to draw: four corners in pixels (bottom-left, bottom-right, top-right, top-left)
// with their texture coordinates, plus what sorts it.
struct Quad {
  // Borrowed from the texture or text cache, or the shared white pixel; a quad never destroys it.
  SDL_Texture* texture = nullptr;
  SDL_FPoint corner[4];
  // u0 greater than u1 means the picture is mirrored across its width.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top row
  SDL_Color color;
  BlendMode blend = BlendMode::Alpha;
  bool affine = true;   // no perspective divide happened: a parallelogram on screen
  bool opaque = false;  // every pixel of the texture is opaque
  int layer = 0, order = 0;
  float depth = 0;  // distance in front of the camera: far ones first
  size_t seq = 0;   // stable order for ties
};

struct CachedTexture {
  // Tells whether the picture that was uploaded still lives. The cache is keyed by address, and an
  // address alone may by now belong to another picture.
  std::weak_ptr<Texture> owner;
  SDL_Texture* sdl = nullptr;
  uint64_t version = 0;
  bool opaque = false;
};

// Looks only at the alpha bytes, at positions 3, 7, 11 and so on. An empty array counts as opaque,
// but texture() calls this only once it has checked that all the pixels are there.
bool allOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

struct CachedText {
  SDL_Texture* sdl = nullptr;
  int width = 0, height = 0;
  // Frame number of the last use, compared with Impl::frame by dropUnused().
  long lastUsed = 0;
};

}  // namespace

// Holds the SDL objects and the drawing itself. It owns the renderer, the headless surface, the
// fonts and the cached textures; the window is only borrowed and is not destroyed here.
struct SdlRenderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  SDL_Renderer* renderer = nullptr;
  Options options;
  bool headless = false;
  bool everyFrame = false;
  // Empty when no screenshot is waiting for present().
  std::string screenshotPath;
  std::vector<OverlayCommand> extra;
  // Added to each projected corner in project(), so it shifts the scene while the overlay stays in
  // place.
  Vec2 offset;
  long frame = 0;
  double pacing = 0;  // seconds a window frame should last when there is no vsync
  // Performance counter after the last paced frame; 0 until there has been one.
  Uint64 lastPresent = 0;

  std::unordered_map<const Texture*, CachedTexture> textures;
  SDL_Texture* white = nullptr;
  // A null entry records a size at which the font could not be opened.
  std::map<int, TTF_Font*> fonts;
  std::map<std::pair<std::string, int>, CachedText> texts;
  bool fontFailed = false;
  // Refilled for each camera; kept as a member so that its memory is reused.
  std::vector<Quad> quads;

  // The order matters: textures belong to the renderer and go before it, the renderer draws into
  // the surface and goes before that, and fonts must be closed while SDL_ttf is still running.
  ~Impl() {
    for (auto& [k, t] : textures) SDL_DestroyTexture(t.sdl);
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.sdl);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (white) SDL_DestroyTexture(white);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (TTF_WasInit()) TTF_Quit();
  }

  // Second half of both factories; the renderer must already exist, since the white texture is
  // made with it.
  bool setUp(std::string* error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    // Lets plain fills honor their alpha, so that a half-transparent overlay rectangle shows the
    // scene beneath it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // A single white pixel stands in for the picture of particles without a sprite: stretched and
    // tinted, it gives a rectangle of the particle's color.
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 px = 0xffffffff;
    SDL_UpdateTexture(white, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    if (options.fontPath.empty()) options.fontPath = systemFontFile();
    return true;
  }

  // Asked from SDL each time instead of being stored, so a resized window takes effect at the next
  // frame.
  Vec2 size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }

  // The SDL texture of a picture, uploaded again when its version changed. Art that allows it
  // gives up its own pixels once uploaded.
  const CachedTexture* texture(const std::shared_ptr<Texture>& tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0) return nullptr;
    // Makes an empty entry for a new picture. The pointer handed out stays good when the map
    // grows, but not once dropUnused() erases the entry.
    CachedTexture& c = textures[tex.get()];
    int w = 0, h = 0;
    if (c.sdl) SDL_QueryTexture(c.sdl, nullptr, nullptr, &w, &h);
    // The address was reused by a new picture, or the picture was made again at another size.
    if (c.sdl && (c.owner.lock() != tex || w != tex->width || h != tex->height)) {
      SDL_DestroyTexture(c.sdl);
      c = {};
    }
    // Must come before the pixel check: art that gave up its pixels after the upload has an empty
    // rgba, and is found here by its unchanged version.
    if (c.sdl && c.version == tex->version) return &c;
    // Too few pixels to upload (a 2×2 picture needs 16 bytes): the earlier upload goes on being
    // shown if there is one, otherwise nothing is drawn.
    if (tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4)
      return c.sdl ? &c : nullptr;
    if (!c.sdl) {
      c.sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                tex->width, tex->height);
      if (!c.sdl) return nullptr;
      SDL_SetTextureBlendMode(c.sdl, SDL_BLENDMODE_BLEND);
      c.owner = tex;
      c.version = 0;
    }
    SDL_UpdateTexture(c.sdl, nullptr, tex->rgba.data(), tex->width * 4);
    c.version = tex->version;
    // Has to be worked out before the next step, which may release the pixels.
    c.opaque = allOpaque(tex->rgba);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (tex->pixelsOnlyForUpload) std::vector<uint8_t>().swap(tex->rgba);
    return &c;
  }
  SDL_Texture* sdlTexture(const std::shared_ptr<Texture>& tex) {
    const CachedTexture* c = texture(tex);
    return c ? c->sdl : nullptr;
  }

  // Pictures go once their owner is gone, texts after more than 600 frames without use. With a
  // sweep every 60 frames, a text last drawn in frame 100 survives the sweep at 660 (560 frames)
  // and goes at 720 (620). erase() returns the next entry, so the iterator moves on by itself only
  // when nothing was erased.
  void dropUnused() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        SDL_DestroyTexture(it->second.sdl);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.lastUsed > 600) {
        SDL_DestroyTexture(it->second.sdl);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // One font per pixel size. A failed opening is cached as null as well, so the same size is not
  // tried again at each text, and the warning appears once whatever the number of sizes.
  TTF_Font* font(int px) {
    px = std::clamp(px, 4, 512);
    auto it = fonts.find(px);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(options.fontPath.c_str(), px);
    if (!f && !fontFailed) {
      fontFailed = true;
      Log::warning("font " + options.fontPath + " cannot be opened; texts are not drawn");
    }
    fonts[px] = f;
    return f;
  }

  // White text on a transparent texture, tinted when drawn; cached by text and size.
  const CachedText* text(const std::string& s, int px) {
    if (s.empty()) return nullptr;
    // The same limits as in font(), applied before the key is built, so that sizes 2 and 4 share
    // one entry instead of caching the same picture twice.
    px = std::clamp(px, 4, 512);
    auto key = std::make_pair(s, px);
    auto it = texts.find(key);
    if (it == texts.end()) {
      TTF_Font* f = font(px);
      if (!f) return nullptr;
      // Several lines are laid out by the font, one under the other.
      const SDL_Color white{255, 255, 255, 255};
      // The plain call does not break lines. The wrapped one with width 0 breaks only at the
      // newlines in the text.
      SDL_Surface* surf = s.find('\n') == std::string::npos
                              ? TTF_RenderUTF8_Blended(f, s.c_str(), white)
                              : TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, 0);
      if (!surf) return nullptr;
      CachedText c;
      c.sdl = SDL_CreateTextureFromSurface(renderer, surf);
      c.width = surf->w;
      c.height = surf->h;
      SDL_FreeSurface(surf);
      // Failures are not cached: the next call tries again.
      if (!c.sdl) return nullptr;
      SDL_SetTextureBlendMode(c.sdl, SDL_BLENDMODE_BLEND);
      it = texts.emplace(key, c).first;
    }
    // Renewed on every request, which is what keeps a text in use from being swept out by
    // dropUnused().
    it->second.lastUsed = frame;
    return &it->second;
  }

  // Takes the local rectangle [x0,x1]×[y0,y1] (z = 0) of an object through clip space to pixels.
  bool project(const Mat4& mvp, Vec2 screen, float x0, float y0, float x1, float y1, Quad& q) {
    // In the corner order that Quad promises; drawFast() and drawGeometry() both rely on it.
    const Vec3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // With z = 0, w depends only on these two entries and a constant. When both are zero, w is the
    // same at all four corners, and parallel sides stay parallel on screen.
    bool affine = std::abs(mvp.at(3, 0)) < 1e-7f && std::abs(mvp.at(3, 1)) < 1e-7f;
    for (int i = 0; i < 4; ++i) {
      Vec4 c = mvp.transform({local[i].x, local[i].y, local[i].z, 1});
      // One corner behind the camera drops the whole quad; there is no clipping. The quad is then
      // half filled in, so callers must discard it when this returns false.
      if (c.w <= 1e-6f) return false;  // behind the camera
      // Clip space runs from -1 to 1 with y up, pixels from 0 with y down. On an 800×600 screen, x
      // = 0.5 lands at 0.75 * 800 = 600 and y = 0.5 at 0.25 * 600 = 150.
      q.corner[i] = {(c.x / c.w * 0.5f + 0.5f) * screen.x + offset.x,
                     (0.5f - c.y / c.w * 0.5f) * screen.y + offset.y};
    }
    q.affine = affine;
    return true;
  }

  // uFrom and uTo are fractions of the sprite's own part of the texture: 0 to 1 shows all of it, 1
  // to 0 mirrors it, 0 to 0.25 shows the left quarter. For a part 32 wide at x = 64 in a texture
  // 128 wide, u runs from 0.5 to 0.75, and uTo = 0.5 ends it at 0.625.
  void addSpriteQuad(const Mat4& mvp, Vec2 screen, const Sprite& s, float x0, float y0, float x1,
                     float y1, float uFrom, float uTo, Quad q) {
    const CachedTexture* c = texture(s.texture);
    if (!c) return;
    q.texture = c->sdl;
    q.opaque = c->opaque;
    const float tw = static_cast<float>(s.texture->width);
    const float th = static_cast<float>(s.texture->height);
    const float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
    q.u0 = lerp(u0, u1, uFrom);
    q.u1 = lerp(u0, u1, uTo);
    q.v0 = s.rect.y / th;
    q.v1 = (s.rect.y + s.rect.height) / th;
    if (project(mvp, screen, x0, y0, x1, y1, q)) quads.push_back(q);
  }

  // Rebuilds `quads` with what one camera sees, already in pixels and in drawing order.
  // drawQuads() must follow before the next camera's collect() clears the list.
  void collect(World& world, const Camera& cam, Vec2 screen) {
    quads.clear();
    const Mat4 view = cam.worldToCameraMatrix();
    const Mat4 viewProj = cam.projectionMatrix() * view;
    size_t seq = 0;
    auto visible = [&cam](const Component& c) {
      const Object& o = c.object();
      return c.enabled() && o.activeInHierarchy() && !o.destroyed() && cam.sees(o);
    };
    // The camera looks along its negative z axis, so the sign is turned to make distances in front
    // of it positive.
    auto depthOf = [&](Vec3 worldPos) { return -view.transformPoint(worldPos).z; };

    for (Component* c : world.list<Drawable>()) {
      auto& d = static_cast<Drawable&>(*c);
      if (!visible(d)) continue;
      Object& o = d.object();
      const Mat4 model = o.transform().localToWorld();
      const Mat4 mvp = viewProj * model;
      Quad q;
      q.color = toSdl(d.color);
      q.blend = d.blend;
      q.layer = d.layerValue();
      q.order = d.sortingOrder;
      // One depth for the whole object, taken at its position: quads that cut through each other
      // are not split.
      q.depth = depthOf(o.transform().position());
      q.seq = seq++;
      if (auto* sr = dynamic_cast<SpriteRenderer*>(&d)) {
        if (!sr->sprite) continue;
        const Sprite& s = *sr->sprite;
        Vec2 size = s.worldSize();
        // The pivot is a fraction of the size and sits at the object's origin: width 2 with pivot
        // 0.25 spans -0.5 to 1.5. Flipped, it spans -1.5 to 0.5, with u running backwards.
        float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
        float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
        if (sr->flipX)  // mirrored about the object's origin
          addSpriteQuad(mvp, screen, s, -x1, y0, -x0, y1, 1, 0, q);
        else
          addSpriteQuad(mvp, screen, s, x0, y0, x1, y1, 0, 1, q);
      } else if (auto* img = dynamic_cast<Image*>(&d)) {
        if (!img->sprite) continue;
        const Sprite& s = *img->sprite;
        Vec2 size = img->size;
        if (img->preserveAspect && s.rect.width > 0 && s.rect.height > 0) {
          // Shrinks one side of the box to the picture's proportions. A 200×100 picture has aspect
          // 2; in a 100×100 box the box's own 1 is not greater, so the height becomes 100 / 2 =
          // 50.
          float aspect = s.rect.width / s.rect.height;
          if (size.x / size.y > aspect)
            size.x = size.y * aspect;
          else
            size.y = size.x / aspect;
        }
        float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        if (fill <= 0) continue;
        float x0 = -size.x / 2, y0 = -size.y / 2;
        // The width and the texture range are cut by the same fraction, so a partly filled image
        // is cropped from the right and not squeezed.
        addSpriteQuad(mvp, screen, s, x0, y0, x0 + size.x * fill, y0 + size.y, 0, fill, q);
      } else if (auto* mat = dynamic_cast<Material*>(&d)) {
        // Shows the whole texture, stretched over a rectangle centered on the object.
        q.texture = sdlTexture(mat->mainTexture);
        if (!q.texture) continue;
        if (project(mvp, screen, -mat->size.x / 2, -mat->size.y / 2, mat->size.x / 2,
                    mat->size.y / 2, q))
          quads.push_back(q);
      } else if (auto* label = dynamic_cast<TextLabel*>(&d)) {
        if (label->text().empty() || label->size <= 0) continue;
        // Rasterize at the size the line takes on screen, so text stays sharp.
        Vec3 a = o.transform().position();
        // The height of one line as a vector in the world. Projecting both of its ends gives that
        // height in pixels, with the object's scale and the camera's zoom included: a step of 0.1
        // in clip space on a 600-pixel-high screen is 0.1 * 0.5 * 600 = 30 pixels.
        Vec3 up = o.transform().localToWorld().transformDirection({0, label->size, 0});
        Vec4 ca = viewProj.transform({a.x, a.y, a.z, 1});
        Vec4 cb = viewProj.transform({a.x + up.x, a.y + up.y, a.z + up.z, 1});
        if (ca.w <= 1e-6f || cb.w <= 1e-6f) continue;
        float px = std::hypot((cb.x / cb.w - ca.x / ca.w) * 0.5f * screen.x,
                              (cb.y / cb.w - ca.y / ca.w) * 0.5f * screen.y);
        const CachedText* t = text(label->text(), static_cast<int>(std::lround(px)));
        if (!t) continue;
        const auto lines = 1 + std::count(label->text().begin(), label->text().end(), '\n');
        // The height follows from the label's size and the width from the rendered picture's
        // proportions: one line of size 0.5 rendered at 200×50 pixels becomes 2 wide. With
        // maxWidth 1, both are halved, to 1 by 0.25.
        float h = label->size * static_cast<float>(lines);
        float w = h * static_cast<float>(t->width) / static_cast<float>(t->height);
        if (label->maxWidth > 0 && w > label->maxWidth) {  // drawn smaller to fit across
          h *= label->maxWidth / w;
          w = label->maxWidth;
        }
        // The object's position is the left edge, the right edge or the middle of the text;
        // vertically it is the middle in all three cases.
        float x0 = label->align == TextAlign::Left    ? 0
                   : label->align == TextAlign::Right ? -w
                                                      : -w / 2;
        q.texture = t->sdl;
        if (project(mvp, screen, x0, -h / 2, x0 + w, h / 2, q)) quads.push_back(q);
      }
    }

    // Particles face the camera: their quads lie in the camera's plane.
    const Mat4 camToWorld = view.inverse();
    // Normalized, so that a scale on the camera does not change the size of particles.
    const Vec3 right = camToWorld.transformDirection({1, 0, 0}).normalized();
    const Vec3 upAxis = camToWorld.transformDirection({0, 1, 0}).normalized();
    for (Component* c : world.list<ParticleEffect>()) {
      auto& fx = static_cast<ParticleEffect&>(*c);
      if (!visible(fx) || fx.particles().empty()) continue;
      // Without a sprite the white pixel is used; a sprite whose texture cannot be had skips the
      // effect.
      SDL_Texture* tex = fx.sprite ? sdlTexture(fx.sprite->texture) : white;
      if (!tex) continue;
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      if (fx.sprite && fx.sprite->texture) {
        const auto& s = *fx.sprite;
        u0 = s.rect.x / s.texture->width;
        u1 = (s.rect.x + s.rect.width) / s.texture->width;
        v0 = s.rect.y / s.texture->height;
        v1 = (s.rect.y + s.rect.height) / s.texture->height;
      }
      const int layer = SortingLayers::value(fx.sortingLayer);
      for (const Particle& p : fx.particles()) {
        // The velocity as the camera sees it, split into its share to the right and its share
        // upwards.
        const Vec2 seen{dot(p.velocity, right), dot(p.velocity, upAxis)};
        const ParticleShape shape = fx.shapeOf(p, seen);
        float rad = shape.angle * kDegToRad;
        // Turns the camera's two axes by the particle's angle: at 90 degrees, r points up and u
        // points left.
        Vec3 r = right * std::cos(rad) + upAxis * std::sin(rad);
        Vec3 u = upAxis * std::cos(rad) - right * std::sin(rad);
        // The forward column is not filled in, as project() only passes points with z = 0.
        Mat4 model;  // columns: r, u, forward, position
        model.at(0, 0) = r.x, model.at(1, 0) = r.y, model.at(2, 0) = r.z;
        model.at(0, 1) = u.x, model.at(1, 1) = u.y, model.at(2, 1) = u.z;
        model.at(0, 3) = p.position.x, model.at(1, 3) = p.position.y, model.at(2, 3) = p.position.z;
        Quad q;
        q.texture = tex;
        q.u0 = u0, q.u1 = u1, q.v0 = v0, q.v1 = v1;
        q.color = toSdl(shape.color);
        q.blend = fx.blend;
        q.layer = layer;
        q.order = fx.sortingOrder;
        q.depth = depthOf(p.position);
        // Continues the count of the drawables, so at equal layer, order and depth a particle is
        // drawn after them.
        q.seq = seq++;
        float h = shape.width / 2;
        // The quad trails behind the particle's position along its own axis: with length 3 and
        // width 1 it runs from -3 to 0.5, and from -0.5 to 0.5 across.
        if (project(viewProj * model, screen, -shape.length, -h, h, h, q)) quads.push_back(q);
      }
    }

    // What comes later is drawn on top: higher layers, then higher orders, then nearer things.
    // Depth therefore decides only within one layer and order.
    std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.seq < b.seq;
    });
  }

  // A parallelogram whose sides are square to each other is a rotated (maybe mirrored) rect,
  // which SDL_RenderCopyExF draws several times faster than general geometry.
  bool drawFast(const Quad& q, Vec2 screen) {
    // True means the quad is dealt with, even when it is too small to show; false means that
    // nothing was drawn and drawGeometry() has to do it.
    if (!q.affine) return false;
    const SDL_FPoint p0 = q.corner[0], p1 = q.corner[1], p3 = q.corner[3];
    const float ex = p1.x - p0.x, ey = p1.y - p0.y;  // along the picture's width
    const float fx = p3.x - p0.x, fy = p3.y - p0.y;  // along its height, upwards
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    // The dot product is compared with the product of the lengths, so the allowed deviation from a
    // right angle does not depend on the quad's size.
    if (std::abs(ex * fx + ey * fy) > 1e-3f * w * h) return false;
    // Screen y points down, so an unmirrored quad turns clockwise from width to height.
    const bool mirrored = ex * fy - ey * fx > 0;
    // SDL flips the picture first and then turns it. A mirrored quad's width edge runs from the
    // picture's flipped side, so its direction is reversed: an edge pointing straight left gives
    // angle 0 plus a flip, not half a turn.
    const float angle = mirrored ? std::atan2(-ey, -ex) : std::atan2(ey, ex);
    int tw = 0, th = 0;
    SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
    // A source rectangle needs a positive width, so the order of u0 and u1 is lost here and comes
    // back below as a flip.
    const float su0 = std::min(q.u0, q.u1), su1 = std::max(q.u0, q.u1);
    SDL_Rect src{static_cast<int>(std::lround(su0 * tw)), static_cast<int>(std::lround(q.v0 * th)),
                 static_cast<int>(std::lround((su1 - su0) * tw)),
                 static_cast<int>(std::lround((q.v1 - q.v0) * th))};
    // SDL turns a copy about the middle of its target, so the unturned rectangle is laid around
    // the quad's own center.
    const float cx = p0.x + (ex + fx) / 2, cy = p0.y + (ey + fy) / 2;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    // A picture level and within half a percent of its own size is copied pixel for pixel,
    // which the software renderer does several times faster than a scaled copy.
    if (std::abs(angle) < 1e-4f && src.w > 0 && src.h > 0 &&
        std::abs(w - static_cast<float>(src.w)) <= 0.005f * static_cast<float>(src.w) &&
        std::abs(h - static_cast<float>(src.h)) <= 0.005f * static_cast<float>(src.h))
      dst = {std::round(cx - static_cast<float>(src.w) / 2),
             std::round(cy - static_cast<float>(src.h) / 2), static_cast<float>(src.w),
             static_cast<float>(src.h)};
    int flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // Exclusive or: a mirrored picture on a mirrored quad looks normal again.
    if (q.u0 > q.u1) flip ^= SDL_FLIP_HORIZONTAL;
    const bool turned = std::abs(angle) >= 1e-4f || flip != SDL_FLIP_NONE;
    const bool scaled = dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h);
    // A turned, flipped or scaled copy goes through a scratch picture of its whole size on
    // screen: a zoomed-in backdrop's would be tens of megabytes a frame, where its geometry is
    // clipped to the screen. A backdrop overhanging the screen a little keeps the copy's look.
    if ((turned || scaled) && dst.w * dst.h > 2 * screen.x * screen.y) return false;
    SDL_SetTextureBlendMode(q.texture, blendOf(q));
    SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(q.texture, q.color.a);
    if (!turned)
      SDL_RenderCopyF(renderer, q.texture, &src, &dst);
    else
      SDL_RenderCopyExF(renderer, q.texture, &src, &dst, angle * kRadToDeg, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    // The SDL texture is shared by all quads showing this picture, so its tint goes back to
    // neutral after the copy.
    SDL_SetTextureColorMod(q.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(q.texture, 255);
    return true;
  }

  void drawGeometry(const Quad& q) {
    SDL_Vertex v[4];
    // Both arrays follow the corner order. The two bottom corners take v1, since v0 is the
    // picture's top row.
    const float u[4] = {q.u0, q.u1, q.u1, q.u0};
    const float t[4] = {q.v1, q.v1, q.v0, q.v0};
    for (int i = 0; i < 4; ++i) v[i] = {q.corner[i], q.color, {u[i], t[i]}};
    // Two triangles that share the diagonal from bottom-left to top-right.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(q.texture, blendOf(q));
    SDL_RenderGeometry(renderer, q.texture, v, 4, indices, 6);
  }

  // Opaque art drawn untinted needs no blending, which costs most of a copy.
  static SDL_BlendMode blendOf(const Quad& q) {
    if (q.blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    // Only the tint's alpha counts: a red, green or blue tint is still multiplied in when a copy
    // does not blend.
    return q.opaque && q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  }

  // An opaque, level picture over the whole output hides everything drawn before it.
  static bool coversScreen(const Quad& q, Vec2 screen) {
    // No blending means the picture replaces what lies beneath it. The corners already include the
    // scene offset, so a backdrop shifted away from an edge no longer counts as covering.
    if (blendOf(q) != SDL_BLENDMODE_NONE || !q.affine) return false;
    float x0 = q.corner[0].x, x1 = x0, y0 = q.corner[0].y, y1 = y0;
    for (const SDL_FPoint& p : q.corner) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The bounds of a turned quad are larger than the quad itself, so they prove nothing unless
    // its sides are level.
    const bool level = std::abs(q.corner[0].y - q.corner[1].y) < 0.01f &&
                       std::abs(q.corner[0].x - q.corner[3].x) < 0.01f;
    return level && x0 <= 0 && y0 <= 0 && x1 >= screen.x && y1 >= screen.y;
  }

  void drawQuads(Vec2 screen) {
    // Searches from the top down for the last covering picture. If number 6 of 10 covers the
    // screen, the loop stops at 7 and the step back makes 6 the first one drawn; if none does, it
    // reaches 0 and all are drawn.
    size_t from = quads.size();
    while (from > 0 && !coversScreen(quads[from - 1], screen)) --from;
    if (from > 0) --from;  // the covering picture itself
    for (size_t i = from; i < quads.size(); ++i)
      if (!drawFast(quads[i], screen)) drawGeometry(quads[i]);
  }

  // Text wins over a texture, and a command with neither is a filled rectangle in its color.
  void drawCommand(const OverlayCommand& cmd) {
    SDL_FRect dst{cmd.rect.x, cmd.rect.y, cmd.rect.width, cmd.rect.height};
    SDL_Color c = toSdl(cmd.color);
    if (!cmd.text.empty()) {
      const CachedText* t = text(cmd.text, static_cast<int>(std::lround(cmd.textSize)));
      if (!t) return;
      SDL_FRect at{dst.x, dst.y, static_cast<float>(t->width), static_cast<float>(t->height)};
      if (dst.w > 0 && at.w > dst.w) {  // a text wider than its rectangle is drawn smaller
        // The height is scaled first because it needs the old width: 300×30 in a rectangle 150
        // wide becomes 150×15.
        at.h *= dst.w / at.w;
        at.w = dst.w;
      }
      SDL_SetTextureColorMod(t->sdl, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t->sdl, c.a);
      SDL_RenderCopyF(renderer, t->sdl, nullptr, &at);
      SDL_SetTextureColorMod(t->sdl, 255, 255, 255);
      SDL_SetTextureAlphaMod(t->sdl, 255);
      return;
    }
    if (!cmd.texture) {
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &dst);
      return;
    }
    SDL_Texture* tex = sdlTexture(cmd.texture);
    if (!tex) return;
    // The scene may have left this texture without blending or on additive, so the mode is set
    // again.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const float tw = static_cast<float>(cmd.texture->width);
    const float th = static_cast<float>(cmd.texture->height);
    SDL_Rect src{0, 0, cmd.texture->width, cmd.texture->height};
    // Fitting keeps the whole picture and leaves margins: 200×100 in a 100×100 rectangle has scale
    // 0.5 and is drawn 100×50, moved down by 25. Cropping fills the rectangle: the scale is 1, and
    // the middle 100×100 is taken from x = 50. Other modes stretch the picture.
    if (cmd.scale == ScaleMode::ScaleToFit) {
      float s = std::min(dst.w / tw, dst.h / th);
      dst = {dst.x + (dst.w - tw * s) / 2, dst.y + (dst.h - th * s) / 2, tw * s, th * s};
    } else if (cmd.scale == ScaleMode::ScaleAndCrop) {
      float s = std::max(dst.w / tw, dst.h / th);
      int sw = static_cast<int>(std::lround(dst.w / s)),
          sh = static_cast<int>(std::lround(dst.h / s));
      src = {(cmd.texture->width - sw) / 2, (cmd.texture->height - sh) / 2, sw, sh};
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyF(renderer, tex, &src, &dst);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }

  void drawScene(World& world) {
    // Counted before anything is drawn. The sweep must also run before collect(), since it
    // destroys textures that collected quads point to.
    ++frame;
    // Often enough that pictures made again for a new window size do not linger.
    if (frame % 60 == 0) dropUnused();
    const Vec2 screen = size();
    std::vector<Camera*> cams;
    for (Component* c : world.list<Camera>()) {
      auto* cam = static_cast<Camera*>(c);
      if (cam->enabled() && cam->object().activeInHierarchy() && !cam->object().destroyed())
        cams.push_back(cam);
    }
    // Cameras of greater depth draw over the others; equal ones keep their order in the world's
    // list.
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Gives a black picture even when no camera clears, so nothing of an earlier frame shows
    // through.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (Camera* cam : cams) {
      if (cam->clearBackground) {
        SDL_Color bg = toSdl(cam->background);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
      }
      collect(world, *cam, screen);
      drawQuads(screen);
    }
  }

  // The extra commands come last and lie over the world's own overlay.
  void drawOverlay(const Overlay& overlay) {
    for (const OverlayCommand& cmd : overlay.commands()) drawCommand(cmd);
    for (const OverlayCommand& cmd : extra) drawCommand(cmd);
  }

  // Reads what has been drawn so far, so it has to run before the frame is presented. Its own
  // failures are put into SDL's error text, which lets one log line at the end report all cases.
  bool save(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                           shot->pitch) == 0;
    // The folder must be there already: a path is never a reason to make folders.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (ok && !parent.empty() && !std::filesystem::is_directory(parent, ec)) {
      ok = false;
      SDL_SetError("there is no folder %s", parent.c_str());
    }
    if (ok && !writePng(path, static_cast<const uint8_t*>(shot->pixels), w, h)) {
      ok = false;
      SDL_SetError("cannot write %s", path.c_str());
    }
    if (!ok) Log::error("screenshot " + path + " cannot be saved: " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
  }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, const Options& options,
                                                    std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->window = window;
  impl->options = options;
  // Without a GPU, OpenGL means Mesa's software rasterizer, which costs some 90 MB of memory and
  // draws 2D no faster than SDL's own software renderer; the user's SDL_RENDER_DRIVER still wins.
  const bool software = !hasGpu() && !SDL_getenv("SDL_RENDER_DRIVER");
  if (software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(window, -1, flags);
  }
  // Second attempt for both branches: an accelerated renderer that cannot be made gives way to the
  // software one.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info;
  if (options.vsync && SDL_GetRendererInfo(impl->renderer, &info) == 0 &&
      (!(info.flags & SDL_RENDERER_PRESENTVSYNC) || std::strcmp(info.name, "software") == 0)) {
    // No real vsync (the software renderer claims it but does not wait): present() paces the
    // frames to the display's rate instead.
    SDL_DisplayMode mode;
    int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                   ? mode.refresh_rate
                   : 60;
    // At 144 Hz this is about 6.9 ms a frame. Without the vsync option it stays 0, and present()
    // does not wait.
    impl->pacing = 1.0 / rate;
  }
  if (!impl->renderer) {
    if (error) *error = std::string("no renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  if (!impl->setUp(error)) return nullptr;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::headless(int width, int height, const Options& options,
                                                   std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->headless = true;
  impl->options = options;
  // With windowFormat the surface has no alpha channel.
  impl->surface = SDL_CreateRGBSurfaceWithFormat(
      0, width, height, 32, options.windowFormat ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
  if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  // Catches both failures, since without a surface the renderer was never tried and is still null.
  if (!impl->renderer) {
    if (error) *error = std::string("no software renderer: ") + SDL_GetError();
    return nullptr;
  }
  if (!impl->setUp(error)) return nullptr;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

// A headless renderer needs a frame only when each one was asked for or a screenshot is waiting.
bool SdlRenderer::wantsFrame() const {
  return !impl_->headless || impl_->everyFrame || !impl_->screenshotPath.empty();
}

void SdlRenderer::drawScene(World& world) {
  impl_->drawScene(world);
}

void SdlRenderer::drawOverlay(World&, const Overlay& overlay) {
  impl_->drawOverlay(overlay);
}

void SdlRenderer::present() {
  // Saved before presenting, because SDL does not promise the frame's contents afterwards. The
  // path is cleared even if saving failed, so a bad path is reported once and not at each frame.
  if (!impl_->screenshotPath.empty()) {
    impl_->save(impl_->screenshotPath);
    impl_->screenshotPath.clear();
  }
  SDL_RenderPresent(impl_->renderer);
  if (impl_->pacing > 0) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = impl_->lastPresent ? (now - impl_->lastPresent) / freq : 0;
    // Waits out the rest of the frame's time: at 60 Hz, with 10 ms gone, 6.67 ms remain and 6 are
    // waited, as SDL_Delay takes whole milliseconds. The counter is read again after the wait, so
    // the wait does not count toward the next frame.
    if (impl_->lastPresent && elapsed < impl_->pacing)
      SDL_Delay(static_cast<Uint32>((impl_->pacing - elapsed) * 1000));
    impl_->lastPresent = SDL_GetPerformanceCounter();
  }
}

// 0 when the renderer cannot be asked or states no limit, so callers must not take it for a size.
int SdlRenderer::maxTextureSide() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return 0;
  if (info.max_texture_width <= 0 || info.max_texture_height <= 0) return 0;
  return std::min(info.max_texture_width, info.max_texture_height);
}

Vec2 SdlRenderer::outputSize() const {
  return impl_->size();
}

void SdlRenderer::setDrawEveryFrame(bool on) {
  impl_->everyFrame = on;
}

// Carried out by the next present(); a second request before then replaces the first.
void SdlRenderer::requestScreenshot(const std::string& path) {
  impl_->screenshotPath = path;
}

// Draws and saves at once without presenting. It counts as a frame for the caches.
bool SdlRenderer::capture(World& world, const std::string& path) {
  impl_->drawScene(world);
  impl_->drawOverlay(world.overlay());
  return impl_->save(path);
}

// Replaces the earlier list, and stays in force until the next call.
void SdlRenderer::setExtraOverlay(std::vector<OverlayCommand> commands) {
  impl_->extra = std::move(commands);
}

void SdlRenderer::setSceneOffset(Vec2 pixels) {
  impl_->offset = pixels;
}

// Four bytes per pixel, top row first and without padding between rows. Either size pointer may be
// null.
std::vector<uint8_t> SdlRenderer::readPixels(int* width, int* height) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
  if (width) *width = w;
  if (height) *height = h;
  return out;
}

}  // namespace gunsim
