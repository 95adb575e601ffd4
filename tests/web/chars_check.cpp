// The number-text cases of tests/engine/chars_test.cpp, in the browser build's standard library
// (whose fallbacks the desktop never runs). Built with em++ and run with node by `make web-test`.
#include <cstdio>
#include <string>

#include "tests/engine/chars_cases.h"

using namespace gunsim;
using namespace gunsim::chars_cases;

int main() {
  int failures = 0;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) std::printf("chars: %s\n", what.c_str()), ++failures;
  };
  for (const ShortFloat& c : kFloats)
    check(shortestText(c.value) == c.text,
          "float " + std::string(c.text) + " printed as " + shortestText(c.value));
  for (const ShortDouble& c : kDoubles)
    check(shortestText(c.value) == c.text,
          "double " + std::string(c.text) + " printed as " + shortestText(c.value));
  for (const Read& c : kReads) {
    double d = 0;
    CharsResult r = readDouble(c.text, d);
    check(r == c.result && (r != CharsResult::Number || d == c.value),
          "'" + std::string(c.text) + "' read wrongly");
  }
  std::printf("chars: %s\n", failures ? "FAILED" : "all cases hold");
  return failures ? 1 : 0;
}
