#pragma once
// The JSON picture of a world that headless runs write (--dump): frame, time, time scale, scene,
// every object (path, tag, active, position, rotation), every UI text, every preference, the log.
#include <string>

#include <nlohmann/json.hpp>

namespace sf {
class World;
}

namespace sf::app {

nlohmann::json DumpState(const World& world);
/// Every preference as a JSON object {key: value} (numbers for int/float, text for string).
nlohmann::json DumpPreferences();
/// Writes JSON to a file through a temporary file and a rename; false (logged) on failure.
bool WriteJsonFile(const std::string& path, const nlohmann::json& j);

}  // namespace sf::app
