// Art: SVG rasterized by SDL_image at the screen's pixel density, PNG decoded as is. A sprite's
// size is read from the file at load (cheap); pixels are made on the first real request, which
// is the first instantiate that uses it, and kept in an optional disk cache keyed by the file's
// content and the pixel size, so a second start skips the rasterizer.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/base/Error.h"
#include "engine/content/yaml/ArtSource.h"
#include "engine/core/Registry.h"

namespace gunsim {

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The drawing size of an SVG from its root element: width/height, else the viewBox.
bool svgSize(const std::string& text, float& w, float& h) {
  size_t at = text.find("<svg");
  if (at == std::string::npos) return false;
  size_t end = text.find('>', at);
  if (end == std::string::npos) return false;
  std::string head = text.substr(at, end - at);
  std::smatch m;
  static const std::regex width(R"(\swidth\s*=\s*["']\s*([0-9.]+)\s*(px)?\s*["'])");
  static const std::regex height(R"(\sheight\s*=\s*["']\s*([0-9.]+)\s*(px)?\s*["'])");
  static const std::regex viewBox(
      R"(viewBox\s*=\s*["']\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+)\s*["'])");
  if (std::regex_search(head, m, width)) {
    w = std::stof(m[1]);
    if (!std::regex_search(head, m, height)) return false;
    h = std::stof(m[1]);
  } else if (std::regex_search(head, m, viewBox)) {
    w = std::stof(m[1]);
    h = std::stof(m[2]);
  } else {
    return false;
  }
  return w > 0 && h > 0;
}

bool pngSize(const std::string& b, int& w, int& h) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0) return false;
  auto be = [&](size_t i) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[i])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[i + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[i + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[i + 3]));
  };
  w = static_cast<int>(be(16));
  h = static_cast<int>(be(20));
  return w > 0 && h > 0;
}

}  // namespace

std::shared_ptr<Texture> rasterizeImage(const std::string& bytes, bool svg, int width, int height,
                                        const std::string& source) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!raw) throw ContentError("cannot read image " + source + ": " + IMG_GetError());
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) throw ContentError("cannot convert image " + source + ": " + SDL_GetError());
  auto t = Texture::make(s->w, s->h, source);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(t->rgba.data() + static_cast<size_t>(y) * s->w * 4,
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return t;
}

SpriteRequest ContentSource::parse(const Value& v) const {
  SpriteRequest r;
  r.line = v.line();
  if (v.kind() == Value::Kind::Map) {
    const Value* file = v.get("file");
    if (!file) throw ContentError("a sprite map needs file", v.line());
    r.file = file->asString();
    for (const auto& [key, e] : v.entries()) {
      if (key == "file") continue;
      if (key == "pixelsPerUnit") {
        r.pixelsPerUnit = static_cast<float>(e.asNumber());
        if (r.pixelsPerUnit <= 0) throw ContentError("pixelsPerUnit must be above 0", e.line());
      } else if (key == "pivot") {
        auto n = numbersOf(e, 2, 2, "[x, y]");
        r.pivot = {n[0], n[1]};
      } else {
        throw ContentError("unknown sprite entry " + key + " (file, pixelsPerUnit, pivot)",
                           e.line());
      }
    }
  } else {
    r.file = v.asString();
  }
  if (!endsWith(r.file, ".svg") && !endsWith(r.file, ".png"))
    throw ContentError("sprite " + r.file + " is neither .svg nor .png", v.line());
  return r;
}

ContentSource::Art& ContentSource::art(const SpriteRequest& r) {
  auto it = art_.find(r.file);
  if (it != art_.end()) return it->second;
  std::string bytes;
  if (!readFile(dir_ + "/" + r.file, bytes)) throw ContentError("no art file " + r.file, r.line);
  Art a;
  if (endsWith(r.file, ".svg")) {
    float w = 0, h = 0;
    if (!svgSize(bytes, w, h))
      throw ContentError("unreadable SVG " + r.file + ": no <svg> with a width and height", r.line);
    a.width = std::max(1, static_cast<int>(std::lround(w * density_)));
    a.height = std::max(1, static_cast<int>(std::lround(h * density_)));
  } else if (!pngSize(bytes, a.width, a.height)) {
    throw ContentError("unreadable PNG " + r.file, r.line);
  }
  return art_.emplace(r.file, a).first->second;
}

void ContentSource::rasterize(const std::string& file, Art& a) {
  std::string bytes;
  if (!readFile(dir_ + "/" + file, bytes)) throw ContentError("no art file " + file);
  bool svg = endsWith(file, ".svg");
  std::string cached;
  if (!cacheDir_.empty()) {
    char key[64];
    std::snprintf(key, sizeof key, "%016llx-%dx%d.rgba",
                  static_cast<unsigned long long>(fnv1a(bytes)), a.width, a.height);
    cached = cacheDir_ + "/" + key;
    std::string pixels;
    if (readFile(cached, pixels) && pixels.size() == static_cast<size_t>(a.width) * a.height * 4) {
      a.texture = Texture::make(a.width, a.height, file);
      std::memcpy(a.texture->rgba.data(), pixels.data(), pixels.size());
      return;
    }
  }
  a.texture = rasterizeImage(bytes, svg, a.width, a.height, file);
  if (!cached.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    std::string tmp = cached + ".tmp";
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(a.texture->rgba.data()),
              static_cast<std::streamsize>(a.texture->rgba.size()));
    out.close();
    // A failed cache write costs only speed on the next start.
    if (out) std::filesystem::rename(tmp, cached, ec);
  }
}

std::shared_ptr<Sprite> ContentSource::checkSprite(const Value& v) {
  SpriteRequest r = parse(v);
  Art& a = art(r);
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, static_cast<float>(a.width), static_cast<float>(a.height)};
  s->name = r.file;
  return s;
}

std::shared_ptr<Sprite> ContentSource::sprite(const Value& v) {
  SpriteRequest r = parse(v);
  Art& a = art(r);
  if (!a.texture) {
    try {
      rasterize(r.file, a);
      a.texture->pixelsOnlyForUpload = true;
    } catch (const ContentError& e) {
      throw ContentError(e.what(), r.line);
    }
  }
  // SVGs are drawn denser on denser screens; their size in the world stays the same.
  float density = endsWith(r.file, ".svg") ? density_ : 1.0f;
  auto s = Sprite::of(a.texture, r.pixelsPerUnit * density, r.pivot);
  s->name = r.file;
  return s;
}

std::shared_ptr<AudioClip> ContentSource::audioClip(const Value& v) {
  std::string name = v.asString();
  if (name.rfind("sounds/", 0) == 0) name = name.substr(7);
  if (endsWith(name, ".yaml")) name.resize(name.size() - 5);
  auto it = sounds_.find(name);
  if (it == sounds_.end()) throw ContentError("no sound named " + v.asString(), v.line());
  return it->second;
}

}  // namespace gunsim
