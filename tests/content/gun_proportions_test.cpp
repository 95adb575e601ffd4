// [content] Every gun is drawn to its real model's proportions: docs/guns.md lists, for each gun
// template, the model's published length and height and the drawn length-to-height ratio, and
// the picture each template builds (the union of its sprites' rectangles as it stands) must be
// within 3 % of the real ratio and match the ratio the table states.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GunScreen.h"

namespace gunsim::test {
namespace {

struct Row {
  int line = 0;
  std::string slot, model;
  double length = 0, height = 0, realRatio = 0, drawnRatio = 0;
};

double number(const std::string& cell) {
  double v = NAN;
  const char* b = cell.data();
  std::from_chars(b, b + cell.size(), v);
  return v;
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string c;
  std::getline(in, c, '|');  // before the first bar
  while (std::getline(in, c, '|')) {
    const auto a = c.find_first_not_of(' '), b = c.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? "" : c.substr(a, b - a + 1));
  }
  return out;
}

// The gun rows: slot, model, length, height, barrel, real ratio, drawn ratio.
std::vector<Row> table(const std::string& path) {
  std::ifstream in(path);
  std::vector<Row> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("| ", 0) != 0) continue;
    const auto c = cells(line);
    if (c.size() < 7 || std::isnan(number(c[2]))) continue;  // the header and its rule
    rows.push_back({n, c[0], c[1], number(c[2]), number(c[3]), number(c[5]), number(c[6])});
  }
  return rows;
}

TEST(GunProportions, EveryListedGunIsDrawnWithinThreePercentOfItsRealModel) {
  const char* root = std::getenv("GUNSIM_SOURCE_DIR");
  const std::vector<Row> rows = table(std::string(root ? root : ".") + "/docs/guns.md");
  ASSERT_GE(rows.size(), 6u) << "the six handguns at least";
  for (const Row& r : rows) {
    SCOPED_TRACE("docs/guns.md:" + std::to_string(r.line) + ": " + r.slot + " " + r.model);
    EXPECT_NEAR(r.realRatio, r.length / r.height, 0.0015) << "the real ratio is length / height";
    Sim sim;
    GunScreen gun(sim, r.slot);
    const Rect box = gun.pictureBounds();
    const double drawn = box.width / box.height;
    EXPECT_NEAR(r.drawnRatio, drawn, 0.0015) << "the table states the drawn ratio";
    EXPECT_LE(std::abs(drawn / (r.length / r.height) - 1), 0.03)
        << "drawn " << drawn << ", real " << r.length / r.height;
  }
}

}  // namespace
}  // namespace gunsim::test
