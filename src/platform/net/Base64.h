#pragma once
// Base64 (the standard alphabet, "=" padding) for binary data that has to live in a text line:
// the bodies of web replies in a session recording.
#include <optional>
#include <string>

namespace sf {

class Base64 {
public:
  /// `bytes` as base64 text, padded to a multiple of four characters.
  static std::string Encode(const std::string& bytes);
  /// The bytes of padded base64 text; none when `text` holds anything else (a character outside
  /// the alphabet, a length that is not a multiple of four, padding in the middle).
  static std::optional<std::string> Decode(const std::string& text);
};

}  // namespace sf
