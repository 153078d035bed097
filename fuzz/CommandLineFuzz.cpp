// The command line: the bytes split at newlines into arguments after the program name.
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::vector<std::string> args{"shiftform"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const sf::app::ParseResult r = sf::app::ParseCommandLine(static_cast<int>(args.size()), argv.data());
  if (r.error.empty()) {
    // What the game then runs with: a frame step it can divide by and a frame count it can loop to.
    if (!(r.options.dt > 0.f) || r.options.frames < 0) __builtin_trap();
  }
  return 0;
}
