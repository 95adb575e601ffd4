// [content] Every revolver is drawn in its real model's proportions: the table of
// docs/guns-revolvers.md gives each template's real length and height and the ratio its picture
// was measured at; each template is drawn alone, as the menus' pictures are, and the opaque
// pixels' box must come within 3 % of the real ratio and agree with the table's drawn one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

constexpr int kW = 1600, kH = 900;

struct Row {
  std::string slot;
  double length = 0, height = 0, drawn = 0;
};

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  const auto b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The table's rows: | slot | model | length in | height in | barrel in | real | drawn |
std::vector<Row> table() {
  const char* root = std::getenv("GUNSIM_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/docs/guns-revolvers.md");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ", 0) != 0 || line.find(" in |") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(trim(cell));
    if (cells.size() < 7) continue;
    rows.push_back({cells[0], std::stod(cells[2]), std::stod(cells[3]), std::stod(cells[6])});
  }
  return rows;
}

// Width over height of what the template draws on the gun's layer, over two backgrounds. The
// content is its own: art that another renderer took has given up its pixels.
double drawnRatio(SdlRenderer& renderer, const std::shared_ptr<Assets>& content,
                  const std::string& name) {
  Sim sim;  // every class's shared state as at a program's start
  sim.setAssets(content);
  World& world = sim.world();
  world.setScreenSize({kW, kH});
  Object& cam = world.createObject("cam");
  cam.transform().setPosition({0, 0, -10});
  Camera& camera = cam.add<Camera>();
  camera.layers = {"Default"};
  world.instantiate(name);
  sim.frames(30);
  std::vector<uint8_t> over[2];
  for (int b = 0; b < 2; ++b) {
    camera.background = {static_cast<float>(b), static_cast<float>(b), static_cast<float>(b), 1};
    renderer.drawScene(world);
    int w = 0, h = 0;
    over[b] = renderer.readPixels(&w, &h);
  }
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
      int spread = 0;
      for (int c = 0; c < 3; ++c) spread += over[1][i + c] - over[0][i + c];
      if (spread < 3 * 255 - 12)  // covered: the backgrounds do not show through
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return 0;
  return static_cast<double>(x1 - x0 + 1) / (y1 - y0 + 1);
}

TEST(GunProportions, EveryRevolverIsDrawnInItsRealModelsProportions) {
  const std::vector<Row> rows = table();
  ASSERT_EQ(rows.size(), 15u) << "five revolvers of the main flow and the classic ten";
  auto renderer = headlessRenderer(kW, kH);
  ASSERT_TRUE(renderer);
  const char* root = std::getenv("GUNSIM_SOURCE_DIR");
  const auto content =
      loadContent(std::string(root ? root : ".") + "/content", testContentOptions());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    const double real = r.length / r.height;
    const double drawn = drawnRatio(*renderer, content, r.slot);
    EXPECT_NEAR(drawn / real, 1.0, 0.03) << "drawn " << drawn << ", real " << real;
    EXPECT_NEAR(drawn, r.drawn, 0.01 * r.drawn) << "the table's drawn ratio";
  }
}

}  // namespace
}  // namespace gunsim
