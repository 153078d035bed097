#pragma once
// Reads the fields of a tuning file's JSON tree into plain structs. A field that is missing keeps
// the struct's default; a field of the wrong kind keeps it too and is reported, naming the file
// and the place ("levels.json: levels[2].timeLimit should be a number, not a text"), so a broken
// entry costs that entry, never the whole level.
#include <string>
#include <vector>

#include "platform/store/JsonValue.h"
#include "platform/core/Math.h"

namespace content {

using sf::JsonValue;

/// The values a tuning field may take. A value outside is reported with the file, the key, the value
/// and the range, and the field keeps its default: a typo such as 100000 cars must not hang the
/// level build.
struct Range {
  double min = 0.0, max = 0.0;
};

class DataReader {
public:
  explicit DataReader(std::string fileName) : file_(std::move(fileName)) {}

  bool Float(const JsonValue& obj, const char* key, float& out, const std::string& where);
  bool Int(const JsonValue& obj, const char* key, int& out, const std::string& where);
  /// As above, keeping `out` (the default) when the value lies outside `range`.
  bool Float(const JsonValue& obj, const char* key, float& out, const std::string& where, Range range);
  bool Int(const JsonValue& obj, const char* key, int& out, const std::string& where, Range range);
  bool Bool(const JsonValue& obj, const char* key, bool& out, const std::string& where);
  bool String(const JsonValue& obj, const char* key, std::string& out, const std::string& where);
  /// [x, y, z] (or [x, z] when `allowTwo`, read as (x, 0, z)).
  bool Vec3(const JsonValue& obj, const char* key, sf::Vec3& out, const std::string& where, bool allowTwo = false);
  bool Vec3Of(const JsonValue& v, sf::Vec3& out, const std::string& where, bool allowTwo = false);
  /// [r, g, b] or [r, g, b, a], each 0..1.
  bool Color(const JsonValue& obj, const char* key, sf::Vec4& out, const std::string& where);
  /// The list under `key`, or nullptr (reported when present but not a list).
  const JsonValue* List(const JsonValue& obj, const char* key, const std::string& where);
  const JsonValue* Object(const JsonValue& obj, const char* key, const std::string& where);
  /// How many entries of `list` to read: all of them, or the first `maxItems` (reported) when it
  /// holds more than any level needs.
  size_t Count(const JsonValue& list, size_t maxItems, const std::string& where);

  /// A number as a designer writes it (40, 0.25, 3.4e+38), for problem lines.
  static std::string Number(double v);

  /// Records a problem; Report() logs them.
  void Problem(const std::string& where, const std::string& what);
  const std::vector<std::string>& problems() const { return problems_; }
  /// Logs every problem as a warning line of its own.
  void Report() const;

private:
  const JsonValue* Member(const JsonValue& obj, const char* key, JsonValue::Kind kind, const std::string& where);
  std::string file_;
  std::vector<std::string> problems_;
};

}  // namespace content
