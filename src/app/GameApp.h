#pragma once
// Start-up and shut-down shared by every front end: folders and log, settings, profile edits from
// the command line, the scene registry, and the first scene.
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace sf {
class World;
}

namespace sf::app {

class GameApp {
public:
  explicit GameApp(const Options& options);
  ~GameApp();  ///< saves the preferences

  /// Folders, log file, deployment and remote settings, random seed, scenes, profile edits.
  /// 0 when the run goes on; otherwise the exit status, after printing why: 1 when the profile
  /// edits of the command line could not be saved, 2 when the run cannot start.
  int Startup();
  /// The scene --scene names, or the one of build index 0, or the lowest registered one.
  std::string StartSceneName() const;
  /// Makes the world and loads the first scene.
  World& CreateWorld();
  World* world() { return world_.get(); }
  /// Saves preferences and drops the world (OnDestroy moments run).
  void Shutdown();
  const Options& options() const { return options_; }

private:
  Options options_;
  std::string tempData_;  ///< the --temp-data folder, removed at shut-down
  std::unique_ptr<World> world_;
  bool shutDown_ = false;
};

}  // namespace sf::app
