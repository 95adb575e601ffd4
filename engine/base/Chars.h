// Decimal text to a number where the standard library lacks the floating-point std::from_chars
// (the browser build's libc++).
#pragma once

#include <string_view>

namespace gunsim {

enum class CharsResult { Number, NotANumber, OutOfRange };

// Reads the whole of s ("-12.5e3", no leading '+', no spaces) as a double. OutOfRange when it
// overflows or underflows a double.
CharsResult readDouble(std::string_view s, double& out);

}  // namespace gunsim
