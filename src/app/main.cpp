// Shiftform: picks the front end from the command line and runs it.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/desktop/DesktopRunner.h"
#include "app/GameApp.h"
#include "app/desktop/StartTimeline.h"
#include "app/StateDump.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/InputScript.h"

int main(int argc, char** argv) {
  using namespace sf::app;
  sf::desktop::StartTimeline::Mark("libraries loaded");
  ParseResult parsed = ParseCommandLine(argc, argv);
  // A recording replays on the start options it was made with; the command line's own come after.
  if (parsed.error.empty() && !parsed.options.inputFile.empty())
    if (const auto start = InputScript::StartOptions(parsed.options.inputFile); !start.empty())
      parsed = ParseCommandLine(start, argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "shiftform: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::puts("shiftform " SHIFTFORM_VERSION);
    return 0;
  }
  GameApp app(o);
  if (const int failed = app.Startup()) return failed;

  int status = 0;
  if (o.headless) {
    status = RunHeadless(app);
  } else if (!o.printPrefs) {
    status = RunDesktop(app);
    if (status < 0) {
      std::fputs("shiftform: no window could be opened (no display?); running headless instead.\n", stderr);
      status = RunHeadless(app);
    }
  }
  if (o.printPrefs) std::puts(DumpPreferences().dump(2).c_str());
  app.Shutdown();
  return status;
}
