/*
 * Reads JSON text into a tree of JsonValue nodes with a recursive-descent parser, and adds file
 * reading and member lookup. ParseFile loads the file and Parse runs a JsonParser over the text.
 * The parser moves one shared position forward; a step that fails returns false and leaves the
 * position where it stopped, which Where turns into a line and column. Bad input is reported as an
 * empty optional plus a message in the caller's string.
 */
#include "content/JsonValue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace content {

// Good for one Run only, since the position is never reset. It keeps a reference to the text,
// which must outlive it.
class JsonParser {
public:
  explicit JsonParser(const std::string& text) : s_(text) {}

  std::optional<JsonValue> Run(std::string& error) {
    JsonValue v;
    SkipSpace();
    if (!Value(v, 0)) {
      error = Where() + ": " + error_;
      return std::nullopt;
    }
    SkipSpace();
    if (pos_ < s_.size()) {
      error = Where() + ": unexpected text after the end of the document";
      return std::nullopt;
    }
    return v;
  }

private:
  // Limits the recursion, so deeply nested input can't exhaust the stack. The outermost value has
  // depth 0, so 201 nested lists pass and the 202nd fails.
  static constexpr int kMaxDepth = 200;

  // Counts bytes, so a two-byte UTF-8 character moves the column by two. It rescans from the
  // start, which is acceptable because it runs only on failure.
  std::string Where() const {
    int line = 1, column = 1;
    for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  // Returns false every time, so a caller can record the reason and leave in one statement.
  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  // Moves on only if the whole word matches. It checks no word boundary: "truex" yields true, and
  // the "x" is rejected by whoever reads next.
  bool Literal(const char* word) {
    const size_t n = std::strlen(word);
    if (s_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }

  // Expects whitespace to be skipped already and `v` to be new: the false and null branches don't
  // write the value itself and rely on its defaults.
  bool Value(JsonValue& v, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deeply");
    if (pos_ >= s_.size()) return Fail("the document ends where a value was expected");
    const char c = s_[pos_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.kind_ = JsonValue::Kind::String;
      return String(v.string_);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
    if (Literal("true")) {
      v.kind_ = JsonValue::Kind::Bool;
      v.bool_ = true;
      return true;
    }
    if (Literal("false")) {
      v.kind_ = JsonValue::Kind::Bool;
      return true;
    }
    if (Literal("null")) return true;
    return Fail(std::string("unexpected character '") + c + "'");
  }

  bool Object(JsonValue& v, int depth) {
    v.kind_ = JsonValue::Kind::Object;
    ++pos_;
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      // This check also runs after a comma, so a trailing comma as in {"a":1,} is an error.
      if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("expected a quoted member name");
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected ':' after the member name");
      ++pos_;
      SkipSpace();
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // A repeated name replaces the earlier member: {"a":1,"a":2} keeps 2.
      v.members_[key] = std::move(member);
      SkipSpace();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool Array(JsonValue& v, int depth) {
    v.kind_ = JsonValue::Kind::Array;
    ++pos_;
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      JsonValue item;
      // In [1,] the item after the comma would start with ']', which Value rejects.
      if (!Value(item, depth + 1)) return false;
      v.items_.push_back(std::move(item));
      SkipSpace();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  // Writes one code point as one to four bytes. U+00E9 takes the second branch: 0xC0 | 3 gives C3,
  // and 0x80 | 0x29 gives A9.
  static void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  bool Hex4(unsigned& out) {
    if (pos_ + 4 > s_.size()) return Fail("a \\u escape needs four hex digits");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[pos_++];
      out <<= 4;
      if (h >= '0' && h <= '9') out |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') out |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') out |= static_cast<unsigned>(h - 'A' + 10);
      else return Fail("a \\u escape needs four hex digits");
    }
    return true;
  }
  // Starts on the opening quote and ends just past the closing one. Bytes from 0x80 up are copied
  // as they are.
  bool String(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      // Without the cast, bytes above 0x7F would be negative where char is signed, and would be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a text (write it as an escape)");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            unsigned low = 0;
            if (pos_ + 2 > s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u') return Fail("a lone surrogate escape");
            pos_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Fail("a lone surrogate escape");
            // Joins a surrogate pair into one code point: D83D and DE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(out, cp);
          break;
        }
        default:
          return Fail(std::string("unknown escape '\\") + e + "'");
      }
    }
    return Fail("a text is not closed with '\"'");
  }
  // Checks the number's form by hand first, so "-", "1." and "1e" are refused, and only then
  // converts the collected text.
  bool Number(JsonValue& v) {
    const size_t start = pos_;
    if (s_[pos_] == '-') ++pos_;
    auto digits = [&] {
      const size_t d = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      return pos_ > d;
    };
    if (!digits()) return Fail("a number needs digits");
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digits()) return Fail("a number needs digits after '.'");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digits()) return Fail("a number needs digits in its exponent");
    }
    const std::string text = s_.substr(start, pos_ - start);
    std::istringstream in(text);
    // The classic locale keeps '.' as the decimal point, whatever the program's global locale is.
    in.imbue(std::locale::classic());
    double d = 0.0;
    in >> d;
    // The form is already checked, so this catches values a double can't hold, such as 1e999.
    if (in.fail()) return Fail("a number out of range");
    v.kind_ = JsonValue::Kind::Number;
    v.number_ = d;
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
  std::string error_;
};

std::optional<JsonValue> JsonValue::Parse(const std::string& text, std::string& error) {
  return JsonParser(text).Run(error);
}

std::optional<std::string> JsonValue::ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // Tests the input stream, not the buffer, so an empty file counts as read and gives an empty
  // text. Parse then reports that a value was expected.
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
  // The messages leave out the path; a caller that wants it shown must add it.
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
  return "?";
}

// Null means either that this is not an object or that the name is missing. The pointer leads into
// this value's own members, so it must not be kept beyond the value's life.
const JsonValue* JsonValue::Find(const std::string& key) const {
  if (kind_ != Kind::Object) return nullptr;
  auto it = members_.find(key);
  return it == members_.end() ? nullptr : &it->second;
}

}  // namespace content
