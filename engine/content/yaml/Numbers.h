// Numbers written in content files: plain decimals only ("3", "-0.5", "1e3"; not "inf", "nan" or
// hex), read without exceptions and kept to a range every field can take.
#pragma once

#include <string_view>

namespace gunsim {

// No content number is larger than this either way: beyond it a float or a count means nothing.
inline constexpr double kMaxContentNumber = 1e15;

enum class NumberText { Number, NotANumber, OutOfRange };

// Reads text whole as a plain decimal into out. OutOfRange: too large, or so small that it is
// not a normal double (4.9e-324).
NumberText readNumber(std::string_view text, double& out);

}  // namespace gunsim
