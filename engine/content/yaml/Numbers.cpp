/*
 * Turns text into a double in two steps: a hand-written scan accepts only the plain decimal form,
 * then readDouble converts it and the result is held to the permitted range.
 */
#include "engine/content/yaml/Numbers.h"

#include <cmath>

#include "engine/base/Chars.h"

namespace gunsim {

namespace {

size_t digits(std::string_view s, size_t at) {
  size_t n = 0;
  while (at + n < s.size() && s[at + n] >= '0' && s[at + n] <= '9') ++n;
  return n;
}

// [-+]? (d+ (. d*)? | . d+) ([eE] [-+]? d+)?
bool plainDecimal(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t whole = digits(s, i);
  i += whole;
  size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    fraction = digits(s, i + 1);
    i += 1 + fraction;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
  // not.
  if (whole == 0 && fraction == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t exponent = digits(s, i);
    if (exponent == 0) return false;
    i += exponent;
  }
  return i == s.size();
}

}  // namespace

NumberText readNumber(std::string_view text, double& out) {
  // Also refuses empty text, which front() below relies on.
  if (!plainDecimal(text)) return NumberText::NotANumber;
  // readDouble takes no leading '+'.
  std::string_view s = text.front() == '+' ? text.substr(1) : text;
  double d = 0;
  const CharsResult read = readDouble(s, d);
  if (read == CharsResult::OutOfRange) return NumberText::OutOfRange;
  if (read == CharsResult::NotANumber) return NumberText::NotANumber;
  // Zero is not subnormal, so it passes. out is written only on success.
  if (!std::isfinite(d) || std::fabs(d) > kMaxContentNumber || std::fpclassify(d) == FP_SUBNORMAL)
    return NumberText::OutOfRange;
  out = d;
  return NumberText::Number;
}

}  // namespace gunsim
