/*
 * Builds content values through one factory per kind and reads them back through checked
 * accessors. The scalar factories also store a text form, which asString(), toJson() and the
 * whole-number error use, so a number 3 reads as "3" in all of them. Typed reads of the wrong kind
 * throw with the value's line, while get() and toJson() accept any kind.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Error.h"

namespace gunsim {

Value Value::boolean(bool b, int line) {
  Value v;
  v.kind_ = Kind::Bool;
  v.bool_ = b;
  v.text_ = b ? "true" : "false";
  v.line_ = line;
  return v;
}

Value Value::number(double d, int line) {
  Value v;
  v.kind_ = Kind::Number;
  v.number_ = d;
  char buf[32];
  // Whole numbers below 1e15 get no fraction or exponent, so 3.0 becomes "3". Others keep nine
  // significant digits, so the text can be less exact than number_.
  if (d == std::floor(d) && std::fabs(d) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", d);
  else
    std::snprintf(buf, sizeof buf, "%.9g", d);
  v.text_ = buf;
  v.line_ = line;
  return v;
}

Value Value::string(std::string s, int line) {
  Value v;
  v.kind_ = Kind::String;
  v.text_ = std::move(s);
  v.line_ = line;
  return v;
}

Value Value::list(std::vector<Value> items, int line) {
  Value v;
  v.kind_ = Kind::List;
  v.items_ = std::move(items);
  v.line_ = line;
  return v;
}

Value Value::map(std::vector<std::pair<std::string, Value>> entries, int line) {
  Value v;
  v.kind_ = Kind::Map;
  v.entries_ = std::move(entries);
  v.line_ = line;
  return v;
}

std::string Value::describe() const {
  switch (kind_) {
    case Kind::Null:
      return "nothing";
    case Kind::Bool:
      return "a boolean";
    case Kind::Number:
      return "a number";
    case Kind::String:
      return "a text";
    case Kind::List:
      return "a list";
    case Kind::Map:
      return "a map";
  }
  return "";
}

bool Value::asBool() const {
  if (kind_ != Kind::Bool) throw ContentError("expected true or false, found " + describe(), line_);
  return bool_;
}

double Value::asNumber() const {
  if (kind_ != Kind::Number) throw ContentError("expected a number, found " + describe(), line_);
  return number_;
}

int Value::asInt() const {
  double d = asNumber();
  // The range test must come before the cast, which is undefined for a value that int cannot hold.
  // 2.5 fails the first test, as does NaN, which equals nothing; -2147483648 is refused because
  // the bound is symmetric.
  if (d != std::floor(d) || std::fabs(d) > 2147483647.0)
    throw ContentError("expected a whole number, found " + text_, line_);
  return static_cast<int>(d);
}

const std::string& Value::asString() const {
  if (!isScalar()) throw ContentError("expected a text, found " + describe(), line_);
  return text_;
}

const std::vector<Value>& Value::items() const {
  if (kind_ != Kind::List) throw ContentError("expected a list, found " + describe(), line_);
  return items_;
}

const std::vector<std::pair<std::string, Value>>& Value::entries() const {
  if (kind_ != Kind::Map) throw ContentError("expected a map, found " + describe(), line_);
  return entries_;
}

// Values of other kinds have no entries, so they give null instead of throwing. With duplicate
// keys the first wins. The pointer leads into this value and must not outlive it.
const Value* Value::get(const std::string& key) const {
  for (auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

std::string jsonQuote(std::string_view s) {
  std::string out = "\"";
  // Unsigned, so bytes from 0x80 up are not negative and do not pass for control characters; UTF-8
  // text goes through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Value::toJson() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
    case Kind::Number:
      return text_;
    case Kind::String:
      return jsonQuote(text_);
    case Kind::List: {
      std::string s = "[";
      for (size_t i = 0; i < items_.size(); ++i) s += (i ? "," : "") + items_[i].toJson();
      return s + "]";
    }
    case Kind::Map: {
      std::string s = "{";
      for (size_t i = 0; i < entries_.size(); ++i)
        s += (i ? "," : "") + jsonQuote(entries_[i].first) + ":" + entries_[i].second.toJson();
      return s + "}";
    }
  }
  return "null";
}

}  // namespace gunsim
