#pragma once
// Private to platform .cpp files: reading JSON files without ever echoing their content into the
// log (a settings file may hold a secret right where the syntax breaks).
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sf::detail {

/// Parses `text`. On failure returns nullopt and sets `reason` to the parser's position and kind
/// of error, without the text it was reading.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, std::string& reason);

/// Reads and parses a whole file. On failure returns nullopt and sets `reason` ("cannot be read:
/// No such file or directory", "is not valid JSON: parse error at line 2, column 5: ...").
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& reason);

/// Whole file as text; nullopt (and `reason`) when it cannot be opened or read, or holds more
/// than `maxBytes`.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& reason,
                                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

/// "a number", "a text", ... for messages about a value of the wrong kind (never the value).
const char* JsonKindName(const nlohmann::json& value);

}  // namespace sf::detail
