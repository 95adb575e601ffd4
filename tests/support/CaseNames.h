// Names for parameterised cases, made from each case's own data, so a case reads the same in
// ctest and in a failure report on every build (the default is the bytes of the case).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace gunsim::test {

// The parts printed one after another; GoogleTest takes only letters, digits and '_', so a
// minus sign becomes "minus" and anything else '_': ("Rate", 0.07f) gives "Rate0_07".
template <class... Parts>
std::string caseName(const Parts&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  std::string name;
  for (char ch : text.str()) {
    if (std::isalnum(static_cast<unsigned char>(ch)))
      name += ch;
    else if (ch == '-')
      name += "minus";
    else
      name += '_';
  }
  return name.empty() ? "_" : name;
}

// For cases that carry their own `name`.
struct ByName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.name);
  }
};

// For a true/false parameter: what each value stands for.
inline auto eitherName(const char* whenTrue, const char* whenFalse) {
  return [whenTrue, whenFalse](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? whenTrue : whenFalse);
  };
}

}  // namespace gunsim::test
