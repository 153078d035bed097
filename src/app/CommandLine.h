#pragma once
// The game's command line. Unknown flags and bad values give a one-line error (exit status 2).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sf::app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string scene;           ///< "" = the scene of build index 0 (or the lowest registered)
  int frames = 600;            ///< headless frames to run
  bool framesGiven = false;    ///< --frames was given (a bot run otherwise plays to the level's end)
  float dt = 1.f / 60.f;       ///< headless seconds per frame
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string dataDir;         ///< overrides the data and state folders
  bool tempData = false;       ///< data and state in a new temporary folder, removed at the end (unless dataDir is given)
  std::string configFile;      ///< deployment settings overlay
  std::string inputFile;       ///< headless input script
  std::string dumpFile;        ///< headless JSON state dump
  bool bot = false;            ///< the game's own player plays one level and prints its result
  bool botLoop = false;        ///< --bot-loop: the bot plays on after each level's end (implies bot)
  float statsEvery = 0.f;      ///< print resident memory and frame times every this many seconds of play (0 = never)
  std::string recordFile;      ///< write the run's input (in a window also its frame times) as a replayable input script
  std::vector<std::pair<std::string, int>> setInts;
  std::vector<std::pair<std::string, float>> setFloats;
  std::vector<std::pair<std::string, std::string>> setStrings;
  bool printPrefs = false;
  bool resetProfile = false;
  bool offline = false;        ///< treat the network as unreachable
  bool verbose = false;        ///< every log line on stderr, not only warnings and errors
  // desktop
  bool windowed = false;
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool sizeGiven = false;      ///< --size was given (it wins over the stored resolution)
  std::string screenshot;      ///< desktop: where --screenshot-after writes (default: screenshots/ in the data folder)
  int screenshotAfter = 0;     ///< desktop: write a screenshot after this frame (0 = never)
  int quitAfter = 0;           ///< desktop: quit after this frame (0 = never)
  int benchFrames = 0;         ///< desktop: run this many frames without vsync and print frame times
  int quality = -1;            ///< graphics quality level 0..5 to start with; -1 = the game's own choice
};

struct ParseResult {
  Options options;
  std::string error;  ///< empty on success
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
/// The same, with `before` read ahead of argv[1..]: the start options a recording carries, which
/// the command line's own options then override.
ParseResult ParseCommandLine(const std::vector<std::string>& before, int argc, const char* const* argv);
/// The --help text.
std::string UsageText();

}  // namespace sf::app
