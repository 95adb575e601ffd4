// Interned names: routine, message and delayed-call names are compared as small integers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gunsim {

using NameId = uint32_t;
inline constexpr NameId kNoName = 0;

NameId internName(std::string_view name);
const std::string& nameText(NameId id);

}  // namespace gunsim
