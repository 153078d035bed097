#include "app/headless/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <tuple>

#include "app/GameApp.h"
#include "app/AttractMode.h"
#include "app/RunStats.h"
#include "app/StateDump.h"
#include "app/bot/BotPlayer.h"
#include "app/desktop/AdOverlayView.h"
#include "app/headless/InputRecorder.h"
#include "app/headless/InputScript.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceDisplay.h"
#include "platform/store/DataFolders.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {
namespace {

// A bot without --frames plays until its level ends (or, playing on, this long), or gives up after this many frames.
constexpr int kBotFrameCap = 60 * 60 * 15;

}  // namespace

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
  World& world = app.CreateWorld();
  std::unique_ptr<BotPlayer> bot;
  if (o.bot) bot = std::make_unique<BotPlayer>(world);
  if (bot && o.botLoop) bot->KeepPlayingAfterEachLevel([](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  // The sources are polled through the recorder (the attract mode watches the player's input
  // there), but it keeps the events only when the run is recorded: a long bot run would
  // otherwise grow its list without end.
  InputRecorder recorder;
  recorder.KeepEvents(!o.recordFile.empty());
  if (!o.recordFile.empty()) recorder.AttachNetworkTape();
  recorder.SpillTo(DataFolders::Data());
  recorder.Add(&script);
  if (bot) recorder.Add(bot.get());
  auto attract = std::make_unique<AttractMode>(world, recorder);  // the player's input is what is recorded
  Input::AddSource(attract.get());
  const int frames = bot && !o.framesGiven ? kBotFrameCap : o.frames;
  RunStats stats(o.statsEvery);
  using Clock = std::chrono::steady_clock;
  int ran = 0;
  bool focused = true;
  int width = 0, height = 0;
  for (; ran < frames && !Application::quitRequested() && !(bot && bot->finished() && !bot->keepsPlaying()); ++ran) {
    const auto start = Clock::now();
    if (!script.recordedInWindow()) {
      world.Step(o.dt);
    } else {
      // A window recording: the frame as the window gave it, its time step, focus, screen size and
      // pointer, which goes to the UI where the window sends it, after the frame's late updates.
      const InputScript::WindowFrame wf = script.NextWindowFrame(Time::frameCount());
      if (wf.focus) world.SendApplicationFocus(focused = *wf.focus);
      if (wf.display) {
        std::tie(width, height) = *wf.display;
        DeviceDisplay::Set(width, height, static_cast<float>(width), 1.f);
      }
      // Recorded again, a window recording stays one.
      recorder.RecordWindowFrame(wf.dt.value_or(o.dt), wf.pointer, focused, width, height);
      world.Step(wf.dt.value_or(o.dt), [&] {
        if (!AdOverlayView::HandlePointer(wf.pointer)) UiSystem::Of(world).ProcessPointer(wf.pointer);
        UiDrawList ui;
        UiSystem::Of(world).BuildDrawList(ui);
      });
    }
    stats.AddFrame(world, std::chrono::duration<double>(Clock::now() - start).count());
  }

  int status = 0;
  if (attract->demoRunning()) Debug::Log("Attract mode: the run ends during the demo");
  if (!o.dumpFile.empty() && !WriteJsonFile(o.dumpFile, DumpState(world))) status = 2;
  const int warnings = Debug::CountOf(LogLevel::Warning), errors = Debug::CountOf(LogLevel::Error);
  std::printf("Ran %d frames of '%s': %.2f s of game time, %zu objects, %d warnings, %d errors.\n", ran,
              world.activeSceneName().c_str(), Time::time(), world.AllObjects().size(), warnings, errors);
  if (bot && bot->keepsPlaying()) {
    std::printf("%s\n", bot->ContinueLine().c_str());
    if (bot->levelEndsContinued() == 0) status = 1;  // stuck: not one level was played through
  } else if (bot) {
    std::printf("%s\n", bot->ResultLine().c_str());
    if (!bot->finished()) status = 1;  // the level never ended: no result to report
  }
  if (!o.recordFile.empty()) {
    recorder.AddRunStartOptions(o, ran, !script.recordedInWindow());
    std::string error;
    if (!recorder.Write(o.recordFile, error)) {
      std::fprintf(stderr, "shiftform: %s\n", error.c_str());
      status = 2;
    }
  }
  Input::RemoveSource(attract.get());
  attract.reset();  // a demo still running puts the profile back
  app.Shutdown();
  return status;
}

}  // namespace sf::app
