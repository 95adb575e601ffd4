#include "engine/base/Chars.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Whether std::from_chars and std::to_chars take floating-point numbers.
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 11)
#define GUNSIM_FLOAT_CHARS 1
#else
#define GUNSIM_FLOAT_CHARS 0
#endif

namespace gunsim {

namespace {

// The fewest significant digits that read back as v, written fixed or with an exponent,
// whichever is shorter (fixed on a tie), as std::to_chars does.
template <typename T>
std::string shortest(T v, int most) {
  if constexpr (GUNSIM_FLOAT_CHARS) {
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
  }
  char scientific[48];
  int digits = 1;
  for (;; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(v));
    if (digits >= most || static_cast<T>(std::strtod(scientific, nullptr)) == v) break;
  }
  const char* e = std::strchr(scientific, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  char fixed[512];
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent),
                static_cast<double>(v));
  return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

}  // namespace

std::string shortestText(float v) {
  return shortest(v, 9);
}

std::string shortestText(double v) {
  return shortest(v, 17);
}

CharsResult readDouble(std::string_view s, double& out) {
#if GUNSIM_FLOAT_CHARS
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return CharsResult::OutOfRange;
  if (ec != std::errc() || end != s.data() + s.size()) return CharsResult::NotANumber;
  return CharsResult::Number;
#else
  // strtod reads the same form here: the program never leaves the "C" locale.
  if (s.empty() || s.front() == '+' || s.front() == ' ') return CharsResult::NotANumber;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return CharsResult::NotANumber;
  if (errno == ERANGE) return CharsResult::OutOfRange;
  return CharsResult::Number;
#endif
}

}  // namespace gunsim
