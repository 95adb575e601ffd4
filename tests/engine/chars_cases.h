// Cases for numbers to and from text, shared by the test of each standard library's way (the
// desktop's from_chars and to_chars, the browser's fallback).
#pragma once

#include <string_view>

#include "engine/base/Chars.h"

namespace gunsim::chars_cases {

struct ShortFloat {
  float value;
  std::string_view text;
};
inline constexpr ShortFloat kFloats[] = {
    {720.0f, "720"},
    {0.2f, "0.2"},
    {432.5f, "432.5"},
    {-1.25f, "-1.25"},
    {0.1f + 0.2f, "0.3"},
    {16777216.0f, "16777216"},
    {1.0f / 3.0f, "0.33333334"},
};

struct ShortDouble {
  double value;
  std::string_view text;
};
inline constexpr ShortDouble kDoubles[] = {
    {0.1 + 0.2, "0.30000000000000004"},
    {2.5, "2.5"},
    {-0.001, "-0.001"},
    {1.0 / 3.0, "0.3333333333333333"},
    {1e20, "1e+20"},
    {123456789012.0, "123456789012"},
    {0.0001, "1e-04"},
    {1.5e-7, "1.5e-07"},
};

struct Read {
  std::string_view text;
  CharsResult result;
  double value;  // when a number
};
inline constexpr Read kReads[] = {
    {"12.5", CharsResult::Number, 12.5},    {"-3e2", CharsResult::Number, -300},
    {".5", CharsResult::Number, 0.5},       {"1e400", CharsResult::OutOfRange, 0},
    {"1e-400", CharsResult::OutOfRange, 0}, {"+1", CharsResult::NotANumber, 0},
    {"1.5x", CharsResult::NotANumber, 0},   {"", CharsResult::NotANumber, 0},
    {" 1", CharsResult::NotANumber, 0},
};

}  // namespace gunsim::chars_cases
