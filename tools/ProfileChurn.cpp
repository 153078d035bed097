// The driver of scripts/kill-campaign: a headless game that earns on every frame.
//
// It starts the way a player's headless run starts (the same command line, data folder, start-up,
// first scene, profile and preferences store), then on every frame, after the world's step, pays
// 10 coins and one video towards the store's first pack through the profile's setters, and prints
// each value once its setter has returned:
//   coins 1230
//   1stPack 123
// Each line is flushed before the next setter runs, so a line that reached stdout names a value
// the game held as saved when the process was killed. The run goes on until it is killed, or for
// --frames N frames when they are given.
//
//   shiftform_profile_churn --data-dir DIR [--frames N] [any other option of the game]
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/World.h"
#include "profile/Preferences.h"

int main(int argc, char** argv) {
  using namespace sf::app;
  ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "shiftform_profile_churn: %s\n", parsed.error.c_str());
    return 2;
  }
  Options o = parsed.options;
  o.headless = true;
  o.offline = true;  // nothing in this run waits for the network
  GameApp app(o);
  if (const int failed = app.Startup()) return failed;
  sf::World& world = app.CreateWorld();
  Preferences* profile = Preferences::Instance();
  for (long frame = 0; !o.framesGiven || frame < o.frames; ++frame) {
    world.Step(o.dt);
    profile->SetCoins(profile->Coins() + 10);
    std::printf("coins %d\n", profile->Coins());
    std::fflush(stdout);
    profile->SetFirstPack(profile->FirstPack() + 1);
    std::printf("1stPack %d\n", profile->FirstPack());
    std::fflush(stdout);
  }
  app.Shutdown();
  return 0;
}
