/*
 * Holds the table of registered component classes by name and answers questions across all of
 * them, and turns content values into number lists and colours. The table keeps pointers to the
 * class records, so later changes to a record show through it. Lists come out in order of class
 * name, because the table is a sorted map.
 */
#include "engine/core/Registry.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace gunsim {

namespace {
std::map<std::string, ClassInfo*>& table() {
  // Built on first use, so a registration that runs during static initialisation finds it ready.
  static std::map<std::string, ClassInfo*> m;
  return m;
}
}  // namespace

// The record must have its name by now and must outlive the table's use. A second record of the
// same name replaces the first.
void Registry::add(ClassInfo& info) {
  table()[info.name] = &info;
}

const ClassInfo* Registry::find(const std::string& className) {
  auto it = table().find(className);
  return it == table().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::classes() {
  std::vector<const ClassInfo*> out;
  for (auto& [n, c] : table()) out.push_back(c);
  return out;
}

void Registry::resetStatics() {
  for (auto& [n, c] : table())
    for (auto& s : c->statics) s.reset();
}

std::optional<Value> Registry::readStatic(const std::string& fullName) {
  for (auto& [n, c] : table())
    for (auto& s : c->statics)
      if (s.name == fullName) return s.read();
  return std::nullopt;
}

// The pointers lead into the records' own vectors, so adding statics to a class later can make
// them invalid.
std::vector<const StaticBinding*> Registry::statics() {
  std::vector<const StaticBinding*> out;
  for (auto& [n, c] : table())
    for (auto& s : c->statics) out.push_back(&s);
  return out;
}

std::vector<std::string> Registry::duplicates() {
  std::vector<std::string> out;
  for (auto& [n, c] : table()) out.insert(out.end(), c->duplicates.begin(), c->duplicates.end());
  return out;
}

// Both bounds are inclusive; a wrong count throws with the line of the value.
std::vector<float> numbersOf(const Value& v, size_t minCount, size_t maxCount, const char* what) {
  const auto& items = v.items();
  if (items.size() < minCount || items.size() > maxCount)
    throw ContentError(std::string("expected ") + what, v.line());
  std::vector<float> out;
  for (auto& i : items) out.push_back(static_cast<float>(i.asNumber()));
  return out;
}

Color colorOf(const Value& v) {
  if (v.kind() == Value::Kind::String) {
    const std::string& s = v.asString();
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // The cast matters: isxdigit is undefined for negative char values.
    for (size_t i = 1; hex && i < s.size(); ++i)
      hex = std::isxdigit(static_cast<unsigned char>(s[i]));
    if (!hex)
      throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + s, v.line());
    auto byte = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 as there are no last
    // two digits.
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  }
  auto n = numbersOf(v, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  // List numbers are used as given, neither divided by 255 nor clamped.
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace gunsim
