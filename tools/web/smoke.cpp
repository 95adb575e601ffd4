// Checks that the browser build's libraries link and work together: draws one
// frame with each of them and prints "smoke ok" when every step succeeded.
// Built and run by tools/web/smoke.sh.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sqlite3.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Declared as an array, not a pointer, because draw_frame takes the length from sizeof. The width
// and height given here set the size of the decoded picture, which draw_texture uses unscaled.
const char kSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
  <circle cx="60" cy="60" r="50" fill="#d08020" stroke="#202020" stroke-width="6"/>
  <rect x="40" y="40" width="40" height="40" fill="#2050c0"/>
</svg>)";

// Always returns false, so a check can report and leave in one expression: "cond || fail(...)" in
// a bool function, "return fail(...), 1" in main, where the comma turns it into the exit code.
bool fail(const char* what, const char* why) {
  std::printf("smoke failed: %s: %s\n", what, why);
  return false;
}

// A checkerboard written as PNG into memory, so the PNG decoder is fed real
// encoded bytes without shipping an image file.
std::vector<unsigned char> checkerboard_png() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 64; y += 16)
    for (int x = 0; x < 64; x += 16) {
      SDL_Rect r{x, y, 16, 16};
      // Cells are 16 pixels, so the parity of column plus row picks the colour: (0,0) gives 0,
      // dark; (16,0) gives 1, light; (16,16) gives 2, dark again.
      bool dark = ((x + y) / 16) % 2 == 0;
      SDL_FillRect(
          s, &r, dark ? SDL_MapRGB(s->format, 30, 140, 60) : SDL_MapRGB(s->format, 240, 240, 240));
    }
  // The memory stream cannot grow, so the buffer is sized up front: the raw pixels are 64 * 64 * 4
  // = 16384 bytes, a quarter of it.
  std::vector<unsigned char> buf(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  // The final 0 keeps the stream open after saving. Its position is then the encoded length, which
  // must be read before SDL_RWclose. A failed save yields an empty vector, which draw_frame tests
  // for.
  int ok = IMG_SavePNG_RW(s, rw, 0);
  buf.resize(ok == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return buf;
}

// The image format is detected from the bytes, so SVG and PNG share this path. The final 1 makes
// IMG_Load_RW close the stream even on failure. Returns null when decoding or upload fails;
// otherwise the caller destroys the texture.
SDL_Texture* texture_from_memory(SDL_Renderer* ren, const void* data, size_t size) {
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(ren, s);
  SDL_FreeSurface(s);
  return t;
}

// Draws at the texture's own size. A null texture makes SDL_RenderCopy fail, so the result is
// false.
bool draw_texture(SDL_Renderer* ren, SDL_Texture* t, int x, int y) {
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_Rect dst{x, y, w, h};
  return SDL_RenderCopy(ren, t, nullptr, &dst) == 0;
}

bool check_sqlite() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return fail("sqlite3_open", sqlite3_errmsg(db));
  const char* sql = "CREATE TABLE shot(score INTEGER); INSERT INTO shot VALUES (7), (9), (10);";
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("sqlite3_exec", sqlite3_errmsg(db));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT sum(score) FROM shot", -1, &st, nullptr);
  // 7 + 9 + 10 = 26 is expected; -1 stands for no row and so cannot pass. The statement is
  // finalized before the close, since sqlite3_close refuses while one is outstanding.
  int sum = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::printf("sqlite %s sum=%d\n", sqlite3_libversion(), sum);
  return sum == 26 || fail("sqlite", "wrong sum");
}

bool check_yaml() {
  YAML::Node n = YAML::Load("name: target\nrings: [10, 9, 8]\n");
  std::string name = n["name"].as<std::string>();
  int first = n["rings"][0].as<int>();
  std::printf("yaml name=%s rings=%zu first=%d\n", name.c_str(), n["rings"].size(), first);
  if (name != "target" || first != 10) return fail("yaml", "wrong values");
  // Bad content must reach the caller as an exception, as the game relies on.
  try {
    // The list is never closed, so the parser has to throw; returning normally leads to the
    // failure below.
    YAML::Load("rings: [10, 9");
  } catch (const YAML::ParserException& e) {
    // yaml-cpp counts lines from zero, hence the + 1.
    std::printf("yaml error caught at line %d\n", e.mark.line + 1);
    return true;
  }
  return fail("yaml", "bad input was accepted");
}

bool draw_frame(SDL_Renderer* ren, TTF_Font* font) {
  SDL_SetRenderDrawColor(ren, 40, 44, 52, 255);
  SDL_RenderClear(ren);

  // Each vertex is position, colour, texture coordinate. With no texture the last is unused, and
  // with no index list the three are taken in order.
  SDL_Vertex tri[3] = {
      {{40, 260}, {255, 0, 0, 255}, {0, 0}},
      {{200, 260}, {0, 255, 0, 255}, {0, 0}},
      {{120, 120}, {0, 0, 255, 255}, {0, 0}},
  };
  if (SDL_RenderGeometry(ren, nullptr, tri, 3, nullptr, 0) != 0)
    return fail("SDL_RenderGeometry", SDL_GetError());

  // The - 1 leaves out the literal's terminating zero byte.
  SDL_Texture* svg = texture_from_memory(ren, kSvg, sizeof kSvg - 1);
  if (!svg) return fail("svg", IMG_GetError());
  std::vector<unsigned char> png = checkerboard_png();
  if (png.empty()) return fail("IMG_SavePNG_RW", IMG_GetError());
  SDL_Texture* board = texture_from_memory(ren, png.data(), png.size());
  if (!board) return fail("png", IMG_GetError());
  // The shapes sit side by side: triangle at x 40 to 200, SVG 240 to 360, board 400 to 464.
  bool drawn = draw_texture(ren, svg, 240, 130) && draw_texture(ren, board, 400, 160);

  SDL_Surface* text =
      TTF_RenderUTF8_Blended(font, "Browser build: SDL2 + image + ttf", {255, 255, 255, 255});
  if (!text) return fail("TTF_RenderUTF8_Blended", TTF_GetError());
  SDL_Texture* label = SDL_CreateTextureFromSurface(ren, text);
  SDL_FreeSurface(text);
  // The result is kept rather than returned at once, so the frame is still presented and the
  // textures destroyed.
  drawn = drawn && draw_texture(ren, label, 40, 40);

  SDL_RenderPresent(ren);
  SDL_DestroyTexture(label);
  SDL_DestroyTexture(board);
  SDL_DestroyTexture(svg);
  std::printf("png %zu bytes\n", png.size());
  return drawn || fail("SDL_RenderCopy", SDL_GetError());
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init", SDL_GetError()), 1;
  // Unlike the other two, IMG_Init returns the set of formats it loaded, so 0 is the failure.
  if (IMG_Init(IMG_INIT_PNG) == 0) return fail("IMG_Init", IMG_GetError()), 1;
  if (TTF_Init() != 0) return fail("TTF_Init", TTF_GetError()), 1;

  SDL_Window* win = SDL_CreateWindow("smoke", 0, 0, 640, 320, 0);
  if (!win) return fail("SDL_CreateWindow", SDL_GetError()), 1;
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
  // A missing accelerated renderer is tolerated; only losing the software one too fails the run.
  if (!ren) {
    std::printf("no accelerated renderer (%s), using software\n", SDL_GetError());
    ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!ren) return fail("SDL_CreateRenderer", SDL_GetError()), 1;
  SDL_RendererInfo info;
  SDL_GetRendererInfo(ren, &info);
  std::printf("renderer %s\n", info.name);

  TTF_Font* font = TTF_OpenFont("/DejaVuSans.ttf", 24);
  if (!font) return fail("TTF_OpenFont", TTF_GetError()), 1;

  // Drawn once, synchronously: the page keeps the frame after main returns.
  bool ok = draw_frame(ren, font) && check_sqlite() && check_yaml();
  TTF_CloseFont(font);
  // The failing check has already printed its reason, and && skipped those after it.
  if (!ok) return 1;
  std::printf("smoke ok\n");
  return 0;
}
