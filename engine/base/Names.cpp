/*
 * Gives each distinct text a number in one shared table and turns numbers back into texts; an
 * unknown number reads as the empty text.
 */
#include "engine/base/Names.h"

#include <deque>
#include <unordered_map>

namespace gunsim {

namespace {
struct Table {
  std::unordered_map<std::string, NameId> ids;
  // A deque keeps the references handed out by nameText valid while texts grows at the end.
  std::deque<std::string> texts{""};
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

NameId internName(std::string_view name) {
  if (name.empty()) return kNoName;
  Table& t = table();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  NameId id = static_cast<NameId>(t.texts.size());
  t.texts.emplace_back(name);
  t.ids.emplace(t.texts.back(), id);
  return id;
}

const std::string& nameText(NameId id) {
  Table& t = table();
  return id < t.texts.size() ? t.texts[id] : t.texts[0];
}

}  // namespace gunsim
