// A content value: a scalar (with its text), a list or a map, with the line it came from.
// Fields set by content and statics read by scripts go through it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gunsim {

class Value {
 public:
  enum class Kind { Null, Bool, Number, String, List, Map };

  Value() = default;
  static Value boolean(bool b, int line = 0);
  static Value number(double d, int line = 0);
  static Value string(std::string s, int line = 0);
  static Value list(std::vector<Value> items, int line = 0);
  static Value map(std::vector<std::pair<std::string, Value>> entries, int line = 0);

  Kind kind() const { return kind_; }
  int line() const { return line_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isScalar() const {
    return kind_ == Kind::Bool || kind_ == Kind::Number || kind_ == Kind::String;
  }

  // Typed reads; each throws ContentError (with this value's line) on the wrong kind.
  bool asBool() const;
  double asNumber() const;
  int asInt() const;                    // a number with no fraction
  const std::string& asString() const;  // the text of any scalar
  const std::vector<Value>& items() const;
  const std::vector<std::pair<std::string, Value>>& entries() const;
  const Value* get(const std::string& key) const;  // map entry or null

  std::string describe() const;  // "a number", "a list", ... for messages
  std::string toJson() const;    // scalars as JSON values (for traces)

 private:
  Kind kind_ = Kind::Null;
  int line_ = 0;
  double number_ = 0;
  bool bool_ = false;
  std::string text_;
  std::vector<Value> items_;
  std::vector<std::pair<std::string, Value>> entries_;
};

// A text as a JSON string literal, quotes included (traces, analytics lines).
std::string jsonQuote(std::string_view text);

}  // namespace gunsim
