#include "app/headless/HeadlessRunner.h"

#include <cstdio>

#include "app/GameApp.h"
#include "app/StateDump.h"
#include "app/headless/InputScript.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace sf::app {

int RunHeadless(GameApp& app) {
  const Options& o = app.options();
  InputScript script;
  if (!o.inputFile.empty()) {
    std::string error;
    if (!script.Load(o.inputFile, error)) {
      std::fprintf(stderr, "shiftform: %s\n", error.c_str());
      return 2;
    }
  }
  Input::AddSource(&script);
  World& world = app.CreateWorld();
  int ran = 0;
  for (; ran < o.frames && !Application::quitRequested(); ++ran) world.Step(o.dt);

  int status = 0;
  if (!o.dumpFile.empty() && !WriteJsonFile(o.dumpFile, DumpState(world))) status = 2;
  int warnings = 0, errors = 0;
  for (const LogEntry& e : Debug::Record()) {
    warnings += e.level == LogLevel::Warning;
    errors += e.level == LogLevel::Error;
  }
  std::printf("Ran %d frames of '%s': %.2f s of game time, %zu objects, %d warnings, %d errors.\n", ran,
              world.activeSceneName().c_str(), Time::time(), world.AllObjects().size(), warnings, errors);
  Input::RemoveSource(&script);
  app.Shutdown();
  return status;
}

}  // namespace sf::app
