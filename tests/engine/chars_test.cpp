/*
 * Runs the shared case tables through shortestText and readDouble, one table row per check.
 */
#include <gtest/gtest.h>

#include "tests/engine/chars_cases.h"

namespace gunsim {
namespace {

using namespace chars_cases;

// The type sets the digits: 0.1 + 0.2 prints "0.3" as a float, "0.30000000000000004" as a double.
TEST(Chars, NumbersPrintAsTheShortestTextThatReadsBack) {
  for (const ShortFloat& c : kFloats) EXPECT_EQ(shortestText(c.value), c.text);
  for (const ShortDouble& c : kDoubles) EXPECT_EQ(shortestText(c.value), c.text);
}

// On OutOfRange or NotANumber the value left in d is not checked.
TEST(Chars, TextReadsAsANumberOnlyWhole) {
  for (const Read& c : kReads) {
    double d = 0;
    EXPECT_EQ(readDouble(c.text, d), c.result) << "'" << c.text << "'";
    if (c.result == CharsResult::Number) {
      EXPECT_EQ(d, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace gunsim
