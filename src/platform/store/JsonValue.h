#pragma once
// A read-only JSON tree for game code (the scene builders' tuning files data/levels.json and
// data/rigs.json), parsed with nlohmann::json, which stays out of game headers. A broken file says
// where it breaks (line and column), so a builder can log a line the designer can act on and go
// on with what it could read.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sf {

class JsonValue {
public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  JsonValue() = default;

  /// Parses `text`. On failure returns nullopt and sets `error` ("line 3, column 7: expected ','").
  static std::optional<JsonValue> Parse(const std::string& text, std::string& error);
  /// Reads and parses a file; `error` says whether it could not be read or where it breaks.
  static std::optional<JsonValue> ParseFile(const std::string& path, std::string& error);
  /// The whole file as text; nullopt and `error` ("cannot be read: ...") when it cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path, std::string& error);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }
  /// "null", "true/false", "a number", "a text", "a list", "an object": for messages.
  static const char* KindName(Kind kind);

  bool asBool() const { return bool_; }
  double asNumber() const { return number_; }
  const std::string& asString() const { return string_; }
  const std::vector<JsonValue>& items() const { return items_; }
  /// Members in key order.
  const std::map<std::string, JsonValue>& members() const { return members_; }

  /// The member `key` of an object, or nullptr when this is no object or has no such member.
  const JsonValue* Find(const std::string& key) const;

private:
  friend struct JsonBuilder;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0.0;
  std::string string_;
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue> members_;
};

}  // namespace sf
