#include "app/headless/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "app/RunStats.h"
#include "app/StateDump.h"
#include "app/bot/BotPlayer.h"
#include "app/headless/InputRecorder.h"
#include "app/headless/InputScript.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace sf::app {
namespace {

// A bot without --frames plays until its level ends (or, playing on, this long), or gives up after this many frames.
constexpr int kBotFrameCap = 60 * 60 * 15;

// The start options that make a replay begin where the recorded run began.
void AddStartOptions(const Options& o, int frames, InputRecorder& rec) {
  char dt[32];
  std::snprintf(dt, sizeof dt, "%.9g", static_cast<double>(o.dt));
  rec.AddStartOption("--seed", std::to_string(o.seed));
  if (!o.scene.empty()) rec.AddStartOption("--scene", o.scene);
  rec.AddStartOption("--dt", dt);
  rec.AddStartOption("--frames", std::to_string(frames));
  if (o.resetProfile) rec.AddStartOption("--reset-profile");
  if (o.offline) rec.AddStartOption("--offline");
  if (!o.configFile.empty()) rec.AddStartOption("--config", o.configFile);
  for (const auto& [k, v] : o.setInts) rec.AddStartOption("--set-int", k + "=" + std::to_string(v));
  for (const auto& [k, v] : o.setFloats) {
    char f[32];
    std::snprintf(f, sizeof f, "%.9g", static_cast<double>(v));
    rec.AddStartOption("--set-float", k + "=" + f);
  }
  for (const auto& [k, v] : o.setStrings) rec.AddStartOption("--set-string", k + "=" + v);
}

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
  // The recorder keeps every input event of the run, so it sits between the sources and the game
  // only when the run is recorded: a long bot run would otherwise grow its list without end.
  InputRecorder recorder;
  const bool recording = !o.recordFile.empty();
  std::vector<InputSource*> sources{&script};
  if (bot) sources.push_back(bot.get());
  for (InputSource* s : sources) recording ? recorder.Add(s) : Input::AddSource(s);
  if (recording) Input::AddSource(&recorder);
  const int frames = bot && !o.framesGiven ? kBotFrameCap : o.frames;
  RunStats stats(o.statsEvery);
  using Clock = std::chrono::steady_clock;
  int ran = 0;
  for (; ran < frames && !Application::quitRequested() && !(bot && bot->finished() && !bot->keepsPlaying()); ++ran) {
    const auto start = Clock::now();
    world.Step(o.dt);
    stats.AddFrame(world, std::chrono::duration<double>(Clock::now() - start).count());
  }

  int status = 0;
  if (!o.dumpFile.empty() && !WriteJsonFile(o.dumpFile, DumpState(world))) status = 2;
  int warnings = 0, errors = 0;
  for (const LogEntry& e : Debug::Record()) {
    warnings += e.level == LogLevel::Warning;
    errors += e.level == LogLevel::Error;
  }
  std::printf("Ran %d frames of '%s': %.2f s of game time, %zu objects, %d warnings, %d errors.\n", ran,
              world.activeSceneName().c_str(), Time::time(), world.AllObjects().size(), warnings, errors);
  if (bot && bot->keepsPlaying()) {
    std::printf("%s\n", bot->ContinueLine().c_str());
    if (bot->levelEndsContinued() == 0) status = 1;  // stuck: not one level was played through
  } else if (bot) {
    std::printf("%s\n", bot->ResultLine().c_str());
    if (!bot->finished()) status = 1;  // the level never ended: no result to report
  }
  if (recording) {
    AddStartOptions(o, ran, recorder);
    std::string error;
    if (!recorder.Write(o.recordFile, error)) {
      std::fprintf(stderr, "shiftform: %s\n", error.c_str());
      status = 2;
    }
  }
  if (recording) Input::RemoveSource(&recorder);
  else
    for (InputSource* s : sources) Input::RemoveSource(s);
  app.Shutdown();
  return status;
}

}  // namespace sf::app
