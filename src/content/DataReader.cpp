/*
 * Copies values out of a parsed JSON tree into the caller's variables and collects a text line for
 * each value it refuses. Scalars, lists and objects are looked up through Member, which handles
 * missing and wrong-kind values; vectors and colours check their own shape. `out` is written only
 * after the checks pass, so on a false return it still holds the default the caller put there.
 * Problems gather in problems_ until Report() logs them; nothing is logged while reading.
 */
#include "content/DataReader.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Debug.h"

namespace content {

namespace {
// An empty `where` adds no leading dot: ("levels[2]", "timeLimit") gives "levels[2].timeLimit",
// while ("", "levels") gives just "levels".
std::string Join(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// Reports a value outside `range`; true when it lies inside.
bool InRange(DataReader& r, double v, Range range, double fallback, const std::string& at) {
  // Both ends count as inside. A NaN fails both comparisons, so it is reported like a value
  // outside.
  if (v >= range.min && v <= range.max) return true;
  r.Problem(at, "is " + DataReader::Number(v) + ", outside " + DataReader::Number(range.min) + " to " +
                    DataReader::Number(range.max) + "; " + DataReader::Number(fallback) + " is used");
  return false;
}
}  // namespace

std::string DataReader::Number(double v) {
  char buf[32];
  // Six significant digits: 1234567 prints as 1.23457e+06, and even the longest exponent form fits
  // easily in 32 bytes.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

void DataReader::Problem(const std::string& where, const std::string& what) {
  problems_.push_back(file_ + ": " + where + " " + what);
}

void DataReader::Report() const {
  for (const std::string& p : problems_) sf::Debug::LogWarning(p);
}

const JsonValue* DataReader::Member(const JsonValue& obj, const char* key, JsonValue::Kind kind, const std::string& where) {
  const JsonValue* v = obj.Find(key);
  // Absent is not an error, so nothing is recorded. Callers cannot tell the two nullptr cases
  // apart and keep the default in both.
  if (!v) return nullptr;
  if (v->kind() != kind) {
    Problem(Join(where, key), std::string("should be ") + JsonValue::KindName(kind) + ", not " +
                                  JsonValue::KindName(v->kind()) + "; the default is used");
    return nullptr;
  }
  return v;
}

bool DataReader::Float(const JsonValue& obj, const char* key, float& out, const std::string& where) {
  const JsonValue* v = Member(obj, key, JsonValue::Kind::Number, where);
  if (!v) return false;
  const double d = v->asNumber();
  // The limit is tested on the double, before the cast, because converting a value beyond float's
  // range is undefined behaviour. 1e39 is a valid double but stops here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Problem(Join(where, key), "is out of range; the default is used");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool DataReader::Int(const JsonValue& obj, const char* key, int& out, const std::string& where) {
  const JsonValue* v = Member(obj, key, JsonValue::Kind::Number, where);
  if (!v) return false;
  const double d = v->asNumber();
  // NaN differs from its own floor, and infinity passes the floor test but exceeds the int limit,
  // so neither reaches the cast. 3.0 is accepted, 3.5 is not.
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
    Problem(Join(where, key), "should be a whole number; the default is used");
    return false;
  }
  out = static_cast<int>(d);
  return true;
}

bool DataReader::Float(const JsonValue& obj, const char* key, float& out, const std::string& where, Range range) {
  const JsonValue* v = Member(obj, key, JsonValue::Kind::Number, where);
  // `out` still holds the default here, so it also serves as the fallback named in the problem
  // line. The cast below has no check of its own: `range` has to lie within what a float can hold.
  if (!v || !InRange(*this, v->asNumber(), range, out, Join(where, key))) return false;
  out = static_cast<float>(v->asNumber());
  return true;
}

bool DataReader::Int(const JsonValue& obj, const char* key, int& out, const std::string& where, Range range) {
  const JsonValue* v = Member(obj, key, JsonValue::Kind::Number, where);
  if (!v) return false;
  const double d = v->asNumber();
  // Wholeness is tested first, so a 2.5 that is also outside the range gives one problem line, not
  // two.
  if (d != std::floor(d)) {
    Problem(Join(where, key), "should be a whole number; the default is used");
    return false;
  }
  if (!InRange(*this, d, range, out, Join(where, key))) return false;
  out = static_cast<int>(d);
  return true;
}

size_t DataReader::Count(const JsonValue& list, size_t maxItems, const std::string& where) {
  const size_t n = list.items().size();
  // The result is meant as the caller's loop bound; the list itself is not shortened. With 500
  // entries and a maxItems of 100 it returns 100.
  if (n <= maxItems) return n;
  Problem(where, "has " + std::to_string(n) + " entries, more than " + std::to_string(maxItems) + "; the first " +
                     std::to_string(maxItems) + " are used");
  return maxItems;
}

bool DataReader::Bool(const JsonValue& obj, const char* key, bool& out, const std::string& where) {
  const JsonValue* v = Member(obj, key, JsonValue::Kind::Bool, where);
  if (!v) return false;
  out = v->asBool();
  return true;
}

bool DataReader::String(const JsonValue& obj, const char* key, std::string& out, const std::string& where) {
  const JsonValue* v = Member(obj, key, JsonValue::Kind::String, where);
  if (!v) return false;
  out = v->asString();
  return true;
}

bool DataReader::Vec3Of(const JsonValue& v, sf::Vec3& out, const std::string& where, bool allowTwo) {
  const size_t n = v.isArray() ? v.items().size() : 0;
  const bool shapeOk = v.isArray() && (n == 3 || (allowTwo && n == 2));
  // Elements are looked at only when the count fits, and one bad element clears the flag for good.
  bool numbers = shapeOk;
  if (shapeOk)
    for (const JsonValue& c : v.items()) numbers = numbers && c.isNumber() && std::isfinite(c.asNumber());
  if (!numbers) {
    Problem(where, allowTwo ? "should be [x, y, z] or [x, z]; it is left out" : "should be [x, y, z]; it is left out");
    return false;
  }
  const auto& c = v.items();
  // Of two numbers the second is z, not y: [4, 7] becomes (4, 0, 7).
  out = n == 3 ? sf::Vec3(static_cast<float>(c[0].asNumber()), static_cast<float>(c[1].asNumber()),
                          static_cast<float>(c[2].asNumber()))
               : sf::Vec3(static_cast<float>(c[0].asNumber()), 0.f, static_cast<float>(c[1].asNumber()));
  return true;
}

bool DataReader::Vec3(const JsonValue& obj, const char* key, sf::Vec3& out, const std::string& where, bool allowTwo) {
  // Uses Find rather than Member so that Vec3Of reports a non-list with the same expected-shape
  // message as a list of the wrong length.
  const JsonValue* v = obj.Find(key);
  if (!v) return false;
  return Vec3Of(*v, out, Join(where, key), allowTwo);
}

bool DataReader::Color(const JsonValue& obj, const char* key, sf::Vec4& out, const std::string& where) {
  const JsonValue* v = obj.Find(key);
  if (!v) return false;
  const size_t n = v->isArray() ? v->items().size() : 0;
  // Anything but an array left n at 0 and fails here, before items() is walked.
  bool ok = n == 3 || n == 4;
  if (ok)
    for (const JsonValue& c : v->items()) ok = ok && c.isNumber() && c.asNumber() >= 0.0 && c.asNumber() <= 1.0;
  if (!ok) {
    Problem(Join(where, key), "should be [r, g, b] with values from 0 to 1; the default is used");
    return false;
  }
  const auto& c = v->items();
  // Three numbers give an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  out = sf::Vec4(static_cast<float>(c[0].asNumber()), static_cast<float>(c[1].asNumber()),
                 static_cast<float>(c[2].asNumber()), n == 4 ? static_cast<float>(c[3].asNumber()) : 1.f);
  return true;
}

const JsonValue* DataReader::List(const JsonValue& obj, const char* key, const std::string& where) {
  return Member(obj, key, JsonValue::Kind::Array, where);
}

const JsonValue* DataReader::Object(const JsonValue& obj, const char* key, const std::string& where) {
  return Member(obj, key, JsonValue::Kind::Object, where);
}

}  // namespace content
