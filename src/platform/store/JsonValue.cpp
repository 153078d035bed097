/*
 * Parses JSON with nlohmann and copies the result into a tree of JsonValue nodes, so users of the
 * tree need no nlohmann type. ParseFile reads the text, Parse builds the library's tree, and
 * JsonBuilder walks that tree recursively, filling one node per value. Errors travel back through
 * the error string, with syntax errors placed by line and column, and a failed parse yields no
 * partial tree.
 */
#include "platform/store/JsonValue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sf {

// Copies nlohmann's tree into ours; refuses trees nested deeper than a tuning file ever is, so a
// hostile file cannot exhaust the stack.
struct JsonBuilder {
  // The root is depth 0, so a value inside 128 nested lists still passes and one inside 129 is
  // refused.
  static constexpr int kMaxDepth = 128;

  // Expects a freshly made `out`, because only the kind and the field that belongs to it are set.
  // When it returns false, `out` may be half filled and must be dropped, as Parse does.
  static bool Build(const nlohmann::json& in, JsonValue& out, int depth) {
    if (depth > kMaxDepth) return false;
    switch (in.type()) {
      case nlohmann::json::value_t::null:
      case nlohmann::json::value_t::discarded: out.kind_ = JsonValue::Kind::Null; return true;
      case nlohmann::json::value_t::boolean:
        out.kind_ = JsonValue::Kind::Bool;
        out.bool_ = in.get<bool>();
        return true;
      case nlohmann::json::value_t::number_integer:
      case nlohmann::json::value_t::number_unsigned:
      case nlohmann::json::value_t::number_float:
        out.kind_ = JsonValue::Kind::Number;
        // Whole numbers become doubles too, so those beyond 2^53 may be rounded: 9007199254740993
        // reads as 9007199254740992.
        out.number_ = in.get<double>();
        return true;
      case nlohmann::json::value_t::string:
        out.kind_ = JsonValue::Kind::String;
        out.string_ = in.get<std::string>();
        return true;
      case nlohmann::json::value_t::array:
        out.kind_ = JsonValue::Kind::Array;
        out.items_.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i)
          if (!Build(in[i], out.items_[i], depth + 1)) return false;
        return true;
      case nlohmann::json::value_t::object:
        out.kind_ = JsonValue::Kind::Object;
        for (const auto& [k, v] : in.items())
          if (!Build(v, out.members_[k], depth + 1)) return false;
        return true;
      case nlohmann::json::value_t::binary: return false;
    }
    return false;
  }
};

namespace {

// "line L, column C" of a 1-based byte position.
std::string Place(const std::string& text, size_t byte) {
  const size_t idx = byte > 0 ? std::min(byte - 1, text.size()) : 0;
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < idx; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(idx - lineStart + 1);
}

// nlohmann's reason without its "[json.exception...] parse error at ...:" head and without the
// "last read" quote of the input.
std::string Reason(const std::string& what) {
  std::string r = what;
  // Dropping all before "syntax error" also removes the library's own position, which Place
  // already supplies; messages without those words lose only their bracketed tag.
  if (size_t p = r.find("syntax error"); p != std::string::npos) r = r.substr(p);
  else if (size_t tag = r.find("] "); r.rfind("[json.exception", 0) == 0 && tag != std::string::npos) r.erase(0, tag + 2);
  if (size_t p = r.find("; last read"); p != std::string::npos) r = r.substr(0, p);
  return r;
}

}  // namespace

std::optional<JsonValue> JsonValue::Parse(const std::string& text, std::string& error) {
  nlohmann::json tree;
  try {
    tree = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = Place(text, e.byte) + ": " + Reason(e.what());
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // Not a syntax error but still no tree, such as a number too large for a double (1e400).
    error = Reason(e.what());
    return std::nullopt;
  }
  JsonValue out;
  if (!JsonBuilder::Build(tree, out, 0)) {
    error = "nested deeper than " + std::to_string(JsonBuilder::kMaxDepth) + " levels";
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> JsonValue::ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // Tests `in` rather than `buf`: an empty file sets the fail bit on `buf`, yet it is a good read
  // of empty text, which Parse then refuses.
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return buf.str();
}

std::optional<JsonValue> JsonValue::ParseFile(const std::string& path, std::string& error) {
  auto text = ReadFile(path, error);
  if (!text) return std::nullopt;
  std::string reason;
  auto v = Parse(*text, reason);
  if (!v) error = "is not valid JSON: " + reason;
  return v;
}

const char* JsonValue::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true/false";
    case Kind::Number: return "a number";
    case Kind::String: return "a text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
  }
  return "null";
}

const JsonValue* JsonValue::Find(const std::string& key) const {
  if (kind_ != Kind::Object) return nullptr;
  auto it = members_.find(key);
  // A member whose value is null still gives a pointer, so nullptr means absent. The pointer
  // refers into this tree and must not outlive it.
  return it == members_.end() ? nullptr : &it->second;
}

}  // namespace sf
