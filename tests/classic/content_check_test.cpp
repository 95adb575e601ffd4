// [classic] The content check of the classic flow: every revolver of the holder's table must be
// in the content, or the game does not start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Error.h"
#include "engine/content/yaml/ContentLoader.h"
#include "tests/content/ContentTestSupport.h"

namespace gunsim {
namespace {

const std::vector<std::string> kRevolvers = {"Taurus Raging",  "Sturm Ruger", "S&W_M36", "S&W_M29",
                                             "S&W_M10",        "S&W629",      "S&W_500", "colt1850",
                                             "Magnum Colt 45", "M60Nambu"};

// A holder and every template it builds but the one left out.
void writeHolder(const test::ContentDir& dir, const std::string& leftOut) {
  dir.write("templates/classic/GunHolder.yaml",
            "# the holder\ntemplate: GunHolder\nobject:\n  name: GunHolder\n  components:\n"
            "    - gunInst: {}\n");
  std::vector<std::string> names = kRevolvers;
  names.push_back("Settings");
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] != leftOut)
      dir.write("templates/classic/T" + std::to_string(i) + ".yaml",
                "template: " + names[i] + "\nobject: {name: x}\n");
}

TEST(ClassicContent, EachRevolverOfTheTableMustBeThere) {
  for (const std::string& missing : kRevolvers) {
    test::ContentDir dir;
    writeHolder(dir, missing);
    try {
      loadContent(dir.path());
      ADD_FAILURE() << "loaded without " << missing;
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()),
                "content/templates/classic/GunHolder.yaml:6: gunInst builds "
                "the template \"" +
                    missing + "\", which no folder has");
    }
  }
  test::ContentDir whole;
  writeHolder(whole, "");
  EXPECT_NO_THROW(loadContent(whole.path()));
}

}  // namespace
}  // namespace gunsim
