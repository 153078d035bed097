/*
 * Turns a file into text and text into a JSON tree, handing a failure back as an empty optional
 * plus a reason worded to follow the file's name. ReadJsonFile chains the two steps and stops at
 * the first that fails. Reasons carry positions and kinds of error, not pieces of the input.
 */
#include "platform/store/JsonFileImpl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sf::detail {

std::optional<nlohmann::json> ParseJsonText(const std::string& text, std::string& reason) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message ends with "; last read: '<text>'", which could put part of a secret
    // into the log. Keep the position and the kind of error only.
    std::string msg = e.what();
    if (auto tag = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
      msg.erase(0, tag + 2);
    if (auto lastRead = msg.find("; last read:"); lastRead != std::string::npos) msg.erase(lastRead);
    reason = "is not valid JSON: " + msg;
  } catch (const std::exception&) {
    // Other library errors, such as a number too large for a double, can quote the input, so their
    // message is dropped whole.
    reason = "is not valid JSON";
  }
  return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string& reason, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  // Read in pieces: a device or a file that never ends (/dev/zero) must not fill the memory.
  std::string text;
  char chunk[64 * 1024];
  while (in) {
    in.read(chunk, sizeof chunk);
    const auto got = static_cast<std::size_t>(in.gcount());
    // Compares with the room left, since a sum could overflow at the default limit; text never
    // outgrows maxBytes, so the subtraction cannot wrap. With a limit of 100000, a first piece of
    // 65536 leaves 34464.
    if (got > maxBytes - text.size()) {
      reason = "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
    text.append(chunk, got);
  }
  // A normal end of file sets the fail bit as well, so only the bad bit marks a real read error.
  if (in.bad()) {
    reason = "cannot be read: read error";
    return std::nullopt;
  }
  return text;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& reason) {
  auto text = ReadTextFile(path, reason);
  if (!text) return std::nullopt;
  return ParseJsonText(*text, reason);
}

const char* JsonKindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "true/false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "something else";
  }
}

}  // namespace sf::detail
