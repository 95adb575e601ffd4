#include "engine/base/Chars.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace gunsim {

CharsResult readDouble(std::string_view s, double& out) {
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 11)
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
