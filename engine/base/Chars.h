// Numbers to and from decimal text, also where the standard library lacks the floating-point
// std::from_chars and std::to_chars (the browser build's libc++).
#pragma once

#include <string>
#include <string_view>

namespace gunsim {

enum class CharsResult { Number, NotANumber, OutOfRange };

// Reads the whole of s ("-12.5e3", no leading '+', no spaces) as a double. OutOfRange when it
// overflows or underflows a double.
CharsResult readDouble(std::string_view s, double& out);

// The shortest text that reads back as exactly this number: "720", "0.2", "432.5".
std::string shortestText(float v);
std::string shortestText(double v);

}  // namespace gunsim
