// Art: SVG rasterized by SDL_image at the screen's pixel density, PNG decoded as is. Each file is
// read, measured and rasterized when the loader first meets it, so a drawing that cannot be made
// stops the load; the pixels then wait in a disk cache keyed by the file's content and the pixel
// size (or, without a cache, in memory) for the first instantiate that uses them. Rasterizing
// runs where a drawing that hangs or crashes costs a message, not the program (Rasterize.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/content/yaml/ArtSource.h"
#include "engine/content/yaml/ContentFiles.h"
#include "engine/content/yaml/Numbers.h"
#include "engine/content/yaml/Rasterize.h"
#include "engine/core/Registry.h"
#include "engine/platform/ImageCodec.h"

namespace gunsim {

namespace {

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

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The attributes of the element whose name ends at `at`, up to its '>'.
std::vector<std::pair<std::string, std::string>> attributesAt(const std::string& t, size_t at) {
  std::vector<std::pair<std::string, std::string>> out;
  while (at < t.size()) {
    while (at < t.size() && isSpace(t[at])) ++at;
    if (at >= t.size() || t[at] == '>' || t[at] == '/') break;
    size_t name = at;
    while (at < t.size() && !isSpace(t[at]) && t[at] != '=' && t[at] != '>') ++at;
    std::string key = t.substr(name, at - name);
    while (at < t.size() && isSpace(t[at])) ++at;
    if (at >= t.size() || t[at] != '=') continue;
    ++at;
    while (at < t.size() && isSpace(t[at])) ++at;
    if (at >= t.size() || (t[at] != '"' && t[at] != '\'')) break;
    char quote = t[at++];
    size_t close = t.find(quote, at);
    if (close == std::string::npos) break;
    out.emplace_back(key, t.substr(at, close - at));
    at = close + 1;
  }
  return out;
}

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A length in drawing pixels: a plain number, or one in px.
bool lengthOf(const std::string& text, double& out) {
  std::string s = trimmed(text);
  if (endsWith(s, "px")) s = trimmed(s.substr(0, s.size() - 2));
  return readNumber(s, out) == NumberText::Number;
}

bool viewBoxSize(const std::string& text, double& w, double& h) {
  std::vector<double> n;
  std::string s = text;
  std::replace(s.begin(), s.end(), ',', ' ');
  size_t at = 0;
  while (n.size() < 5) {
    while (at < s.size() && isSpace(s[at])) ++at;
    if (at >= s.size()) break;
    size_t end = at;
    while (end < s.size() && !isSpace(s[end])) ++end;
    double d = 0;
    if (readNumber(std::string_view(s).substr(at, end - at), d) != NumberText::Number) return false;
    n.push_back(d);
    at = end;
  }
  if (n.size() != 4) return false;
  w = n[2];
  h = n[3];
  return true;
}

bool pngSize(const std::string& b, int& w, int& h) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 33 || std::memcmp(b.data(), sig, 8) != 0 || b.compare(12, 4, "IHDR") != 0)
    return false;
  auto be = [&](size_t i) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[i])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[i + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[i + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[i + 3]));
  };
  uint32_t bw = be(16), bh = be(20);
  if (!pictureFits(bw, bh)) {
    w = h = -1;
    return true;
  }
  w = static_cast<int>(bw);
  h = static_cast<int>(bh);
  return true;
}

std::string limitsText() {
  return "at most " + std::to_string(kMaxPictureSide) + " pixels a side and " +
         std::to_string(kMaxPicturePixels / 1000000) + " million pixels";
}

// A link where the cache keeps a file (or the cache folder itself) is somebody else's trap: it is
// renamed aside with a warning and never followed. True when `st` described a link.
bool setAsideLink(const std::string& path, const struct stat& st) {
  if (!S_ISLNK(st.st_mode)) return false;
  const bool moved = ::rename(path.c_str(), (path + ".link").c_str()) == 0;
  Log::warning("art cache: " + path + " is a symbolic link; " +
               (moved ? std::string("moved aside, not followed") : "not followed"));
  return true;
}

// The cache folder, the owner's only (its parents are the data folder's business); false when it
// cannot be had.
bool makeCacheFolder(const std::string& dir) {
  struct stat st;
  if (::lstat(dir.c_str(), &st) == 0 && !setAsideLink(dir, st)) return S_ISDIR(st.st_mode);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ec);
  return ::mkdir(dir.c_str(), 0700) == 0;
}

// A header and its data, written under a name of its own, opened so that no file or link
// already there is used, and renamed into place whole: another program making the same
// picture, or a link planted in the cache, never gets written through.
bool writeCacheFile(const std::string& file, const void* head, size_t headSize, const void* data,
                    size_t size) {
  static std::atomic<unsigned> counter{0};
  const std::string dir = file.substr(0, file.find_last_of('/'));
  if (!makeCacheFolder(dir)) return false;
  const std::string tmp =
      file + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = writeAll(fd, head, headSize) && writeAll(fd, data, size);
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// A cache file read header first, then into what `into` returns for that header and the bytes
// that follow it (null: refused, before anything is made for a header that lies). Never follows
// a link. False when it is not there whole.
template <class Header, class Into>
bool readCacheFile(const std::string& file, Header& h, Into into) {
  struct stat st;
  if (::lstat(file.c_str(), &st) != 0 || setAsideLink(file, st) || !S_ISREG(st.st_mode))
    return false;
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::read(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h);
  const size_t rest = static_cast<size_t>(st.st_size) - std::min<size_t>(st.st_size, sizeof h);
  std::pair<void*, size_t> body = ok ? into(h, rest) : std::pair<void*, size_t>{nullptr, 0};
  ok = ok && body.first && static_cast<uintmax_t>(st.st_size) == sizeof h + body.second;
  for (size_t got = 0; ok && got < body.second;) {
    ssize_t r = ::read(fd, static_cast<char*>(body.first) + got, body.second - got);
    if (r < 0 && errno == EINTR) continue;
    ok = r > 0;
    got += ok ? static_cast<size_t>(r) : 0;
  }
  ::close(fd);
  return ok;
}

// Where the root element starts: the first one that is not a comment, a declaration or an
// instruction (the rasterizer skips those too); npos when it is not an <svg>.
size_t svgRootAt(const std::string& t) {
  size_t at = t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (;;) {
    while (at < t.size() && isSpace(t[at])) ++at;
    if (t.compare(at, 4, "<!--") == 0) {
      size_t end = t.find("-->", at + 4);
      at = end == std::string::npos ? t.size() : end + 3;
    } else if (t.compare(at, 2, "<?") == 0) {
      size_t end = t.find("?>", at + 2);
      at = end == std::string::npos ? t.size() : end + 2;
    } else if (t.compare(at, 2, "<!") == 0) {
      // A declaration with an internal subset ends at "]>".
      size_t subset = t.find('[', at), end = t.find('>', at), after = 1;
      if (subset < end) end = t.find("]>", subset), after = 2;
      at = end == std::string::npos ? t.size() : end + after;
    } else {
      break;
    }
  }
  if (t.compare(at, 4, "<svg") != 0 || at + 4 >= t.size() ||
      !(isSpace(t[at + 4]) || t[at + 4] == '>' || t[at + 4] == '/'))
    return std::string::npos;
  return at;
}

// The drawing with its root made exactly width x height pixels, its own units mapped onto them
// whole. SDL_image's sized load rounds its scale and may leave an empty row or column (109x55
// for 108x54); at its own size it draws what the root says, pixel for pixel.
std::string svgAtPixelSize(const std::string& t, int width, int height) {
  size_t root = svgRootAt(t);
  double w = 0, h = 0;
  std::string why;
  if (root == std::string::npos || !svgSize(t, w, h, why)) return t;
  // The end of the start tag, past quoted values.
  size_t end = root + 4;
  for (char quote = 0; end < t.size(); ++end) {
    if (quote) {
      if (t[end] == quote) quote = 0;
    } else if (t[end] == '"' || t[end] == '\'') {
      quote = t[end];
    } else if (t[end] == '>' || t[end] == '/') {
      break;
    }
  }
  char box[96];
  std::snprintf(box, sizeof box, "0 0 %.17g %.17g", w, h);
  std::string viewBox = box, aspect = "none";
  std::string out = t.substr(0, root) + "<svg";
  for (auto& [key, value] : attributesAt(t, root + 4)) {
    if (key == "viewBox") viewBox = value;
    if (key == "preserveAspectRatio") aspect = value;
    if (key == "width" || key == "height" || key == "viewBox" || key == "preserveAspectRatio")
      continue;
    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
    out += " " + key + "=" + quote + value + quote;
  }
  out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" viewBox=\"" + viewBox + "\" preserveAspectRatio=\"" + aspect + "\"";
  return out + t.substr(end);
}

}  // namespace

bool svgSize(const std::string& t, double& w, double& h, std::string& why) {
  const size_t at = svgRootAt(t);
  if (at == std::string::npos) {
    why = "no <svg> root element";
    return false;
  }
  std::string width, height, viewBox;
  for (auto& [key, value] : attributesAt(t, at + 4)) {
    if (key == "width") width = value;
    if (key == "height") height = value;
    if (key == "viewBox") viewBox = value;
  }
  if (!width.empty() || !height.empty()) {
    if (!lengthOf(width, w) || !lengthOf(height, h)) {
      why = "width and height of <svg> must be numbers of pixels, not \"" + width + "\" and \"" +
            height + "\"";
      return false;
    }
  } else if (viewBox.empty() || !viewBoxSize(viewBox, w, h)) {
    why = "no <svg> with a width and height (or a viewBox)";
    return false;
  }
  if (!(w > 0 && h > 0)) {
    why = "a drawing of " + sizeText(w, h) + " has no pixels";
    return false;
  }
  return true;
}

std::shared_ptr<Texture> rasterizeImage(const std::string& bytes, bool svg, int width, int height,
                                        const std::string& source, double seconds) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX) || !pictureFits(width, height))
    throw ContentError("cannot rasterize " + source + ": too large");
  return drawPixels(svg ? svgAtPixelSize(bytes, width, height) : bytes, svg, source, seconds);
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
  if (it != art_.end() && it->second.madeAt == density_) return it->second;
  try {
    std::filesystem::path path = fileInside(dir_, r.file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw ContentError("no art file " + r.file);
    std::string bytes = readRegularFile(path, kMaxArtBytes, r.file);
    Art a;
    measure(r.file, bytes, a);
    prepare(r.file, bytes, a);
    a.madeAt = density_;
    if (it == art_.end()) return art_.emplace(r.file, std::move(a)).first->second;
    a.given = std::move(it->second.given);
    return it->second = std::move(a);
  } catch (const ContentError& e) {
    throw ContentError(e.what(), r.line);
  }
}

void ContentSource::fill(Sprite& s, const std::string& file, Art& a, float pixelsPerUnit) {
  s.texture = pixels(file, a);
  s.texture->pixelsOnlyForUpload = true;
  s.rect = {0, 0, static_cast<float>(a.width), static_cast<float>(a.height)};
  // SVGs are drawn denser on denser screens; their size in the world stays the same.
  s.pixelsPerUnit =
      pixelsPerUnit * (a.drawingWidth > 0 ? static_cast<float>(a.width / a.drawingWidth) : 1.0f);
}

void ContentSource::setPixelDensity(float density) {
  if (!(density > 0) || std::abs(density - density_) <= 0.005f * density_) return;
  density_ = density;
  // Art in use is made again now, from the cache when it has that size; the rest when asked.
  for (auto& [file, a] : art_) {
    std::erase_if(a.given, [](const Given& g) { return g.sprite.expired(); });
    if (a.given.empty() || !endsWith(file, ".svg")) continue;
    SpriteRequest r;
    r.file = file;
    Art& made = art(r);
    for (const Given& g : made.given)
      if (auto s = g.sprite.lock()) fill(*s, file, made, g.pixelsPerUnit);
  }
}

void ContentSource::measure(const std::string& file, const std::string& bytes, Art& a) const {
  if (endsWith(file, ".svg")) {
    double w = 0, h = 0;
    std::string why;
    if (!svgSize(bytes, w, h, why)) throw ContentError("unreadable SVG " + file + ": " + why);
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
      throw ContentError("SVG " + file + " of " + sizeText(w, h) + " is too large (" +
                         limitsText() + ")");
    // A drawing that fits at its own size but not at the screen's density is made as dense as
    // fits; it covers the same world size.
    double scale = density_ > 0 ? density_ : 1;
    scale = std::min({scale, kMaxPictureSide / w, kMaxPictureSide / h,
                      std::sqrt(static_cast<double>(kMaxPicturePixels) / (w * h))});
    a.density = static_cast<float>(scale);
    a.drawingWidth = w;
    a.width = std::max(1, static_cast<int>(std::floor(w * scale + 0.5)));
    a.height = std::max(1, static_cast<int>(std::floor(h * scale + 0.5)));
    // Rounding may step just over the pixel count.
    if (!pictureFits(a.width, a.height)) a.height = static_cast<int>(kMaxPicturePixels / a.width);
  } else {
    if (!pngSize(bytes, a.width, a.height)) throw ContentError("unreadable PNG " + file);
    if (a.width < 0) throw ContentError("PNG " + file + " is too large (" + limitsText() + ")");
  }
}

namespace {

// A cache file: the size of the pixels it holds, then their rows. The rasterizer may round the
// asked size, so the stored size is what a later start trusts.
struct CacheHeader {
  uint32_t width = 0, height = 0;
};

// Only the header: whether the pixels are there whole, and their size.
bool cachedPixelsSize(const std::string& file, CacheHeader& h) {
  struct stat st;
  if (::lstat(file.c_str(), &st) != 0 || setAsideLink(file, st) || !S_ISREG(st.st_mode))
    return false;
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::read(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h) &&
                  pictureFits(h.width, h.height) &&
                  static_cast<uintmax_t>(st.st_size) ==
                      sizeof h + static_cast<uintmax_t>(h.width) * h.height * 4;
  ::close(fd);
  return ok;
}

}  // namespace

std::shared_ptr<Texture> ContentSource::rasterize(const std::string& file, const std::string& bytes,
                                                  const Art& a) {
  ++rasterized_;
  return rasterizeImage(bytes, endsWith(file, ".svg"), a.width, a.height, file, rasterizeSeconds_);
}

// Makes the pixels once, so that bad art is found at load; keeps them in the cache (or in
// memory when there is none) for the first use. The cache is found by the file's content and
// the asked size, and holds the size the pixels came out at.
void ContentSource::prepare(const std::string& file, const std::string& bytes, Art& a) {
  namespace fs = std::filesystem;
  if (!cacheDir_.empty()) {
    char key[64];
    std::snprintf(key, sizeof key, "%016llx-%dx%d.rgba",
                  static_cast<unsigned long long>(fnv1a(bytes)), a.width, a.height);
    a.cacheFile = cacheDir_ + "/" + key;
    CacheHeader h;
    // Its pixels are there from an earlier start: it rasterized then.
    if (cachedPixelsSize(a.cacheFile, h)) {
      a.width = static_cast<int>(h.width);
      a.height = static_cast<int>(h.height);
      return;
    }
  }
  std::shared_ptr<Texture> t = rasterize(file, bytes, a);
  a.width = t->width;
  a.height = t->height;
  const CacheHeader h{static_cast<uint32_t>(t->width), static_cast<uint32_t>(t->height)};
  // Without the cache file the pixels stay in memory: a failed write costs memory, not art.
  if (a.cacheFile.empty() ||
      !writeCacheFile(a.cacheFile, &h, sizeof h, t->rgba.data(), t->rgba.size()))
    a.texture = std::move(t);
}

std::shared_ptr<Texture> ContentSource::pixels(const std::string& file, Art& a) {
  if (a.texture) return a.texture;
  // Read straight into the texture: a big picture is not held twice on its way in.
  std::shared_ptr<Texture> t;
  CacheHeader h;
  auto into = [&](const CacheHeader& got, size_t bytes) {
    if (got.width != static_cast<uint32_t>(a.width) ||
        got.height != static_cast<uint32_t>(a.height) ||
        bytes != static_cast<size_t>(a.width) * a.height * 4)
      return std::pair<void*, size_t>{nullptr, 0};
    t = Texture::make(a.width, a.height, file);
    return std::pair<void*, size_t>{t->rgba.data(), t->rgba.size()};
  };
  if (!a.cacheFile.empty() && readCacheFile(a.cacheFile, h, into)) return a.texture = t;
  // The cache went away since the load: make the pixels again.
  auto made = rasterize(file, readRegularFile(fileInside(dir_, file), kMaxArtBytes, file), a);
  if (made->width != a.width || made->height != a.height)
    throw ContentError("art " + file + " changed since the load");
  a.texture = made;
  return a.texture;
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
  auto s = std::make_shared<Sprite>();
  try {
    fill(*s, r.file, a, r.pixelsPerUnit);
  } catch (const ContentError& e) {
    throw ContentError(e.what(), r.line);
  }
  s->pivot = r.pivot;
  s->name = r.file;
  a.given.push_back({s, r.pixelsPerUnit});
  return s;
}

ContentSource::Sound& ContentSource::sound(const Value& v) {
  std::string name = v.asString();
  if (name.rfind("sounds/", 0) == 0) name = name.substr(7);
  if (endsWith(name, ".yaml")) name.resize(name.size() - 5);
  if (auto alias = aliases_.find(name); alias != aliases_.end()) name = alias->second;
  auto it = sounds_.find(name);
  if (it == sounds_.end()) throw ContentError("no sound named " + v.asString(), v.line());
  return it->second;
}

std::shared_ptr<AudioClip> ContentSource::checkAudioClip(const Value& v) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = sound(v).name;
  return clip;
}

void ContentSource::addSound(const std::string& name, Value params, const std::string& text) {
  Sound& s = sounds_[name] = {name, std::move(params), {}, {}};
  if (cacheDir_.empty()) return;
  char key[64];
  std::snprintf(key, sizeof key, "%016llx.sound", static_cast<unsigned long long>(fnv1a(text)));
  s.cacheFile = cacheDir_ + "/" + key;
}

namespace {

// A cached sound: its rate and sample count, then the samples.
struct SoundHeader {
  int32_t sampleRate = 0;
  uint32_t samples = 0;
};

std::shared_ptr<AudioClip> readCachedSound(const std::string& path, const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  SoundHeader h;
  auto into = [&](const SoundHeader& got, size_t bytes) {
    if (got.sampleRate <= 0 || bytes != size_t{got.samples} * sizeof(float))
      return std::pair<void*, size_t>{nullptr, 0};
    clip->sampleRate = got.sampleRate;
    clip->samples.resize(got.samples);
    return std::pair<void*, size_t>{clip->samples.data(), clip->samples.size() * sizeof(float)};
  };
  return readCacheFile(path, h, into) ? clip : nullptr;
}

}  // namespace

// Synthesis costs more than the rest of a start: a sound is made when a scene first needs it,
// and kept in the disk cache by the text of its parameters for the next start.
std::shared_ptr<AudioClip> ContentSource::audioClip(const Value& v) {
  Sound& s = sound(v);
  if (s.clip) return s.clip;
  if (!s.cacheFile.empty()) s.clip = readCachedSound(s.cacheFile, s.name);
  if (s.clip) return s.clip;
  s.clip = synthesize(s.name, s.params);
  if (!s.cacheFile.empty()) {
    const SoundHeader h{s.clip->sampleRate, static_cast<uint32_t>(s.clip->samples.size())};
    writeCacheFile(s.cacheFile, &h, sizeof h, s.clip->samples.data(),
                   s.clip->samples.size() * sizeof(float));
  }
  return s.clip;
}

}  // namespace gunsim
