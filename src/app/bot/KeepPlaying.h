#pragma once
// What a player who keeps playing presses once a level's end panel is up: on a won level "Next
// mission", "Replay", the rate button and then "Later" and "Next mission", or "Main menu" (and back
// in through the menus); on a lost one "Try again", "Skip mission (watch video)" or "Main menu".
// It takes the choices in turn, so a long run meets every end panel button, the next levels, the
// menus, the end panels' ads and the scene loads between them. It presses only what is on screen,
// waits while a full-screen ad covers the game (the ad closes by itself, as it does for a player
// who waits), and takes the next choice when one led nowhere (a video that was not ready).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace sf {
class World;
}

namespace sf::app {

class KeepPlaying {
public:
  explicit KeepPlaying(World& world) : world_(world) {}

  /// Called each frame once the level's end panel is up; true once the run has left that level
  /// (the next level or the menus are loading or loaded). Then the next call starts on the next
  /// level end.
  bool Poll(InputFrame& frame);

  /// The level to pick on the level selection after going back to the main menu: the one after
  /// `played`, or level 1 after the last open one (`unlocked`).
  static int LevelAfter(int played, int unlocked) { return played >= 1 && played < unlocked ? played + 1 : 1; }

  /// Level ends left so far.
  int levelEnds() const { return ends_; }
  /// "Next 3, Replay 2, Rate 1, Main menu 2, Skip 1": the end panel buttons pressed, by button.
  std::string Summary() const;

private:
  enum Choice { Next, Replay, Rate, MainMenu, Skip, kChoices };

  void StartLevelEnd();
  /// The button of `choice` on the end panel that is up; "" when it is not on screen.
  std::string ButtonOf(Choice choice) const;

  World& world_;
  uint64_t manager_ = 0;       // instance id of the gameplay manager whose level ended; 0 between ends
  int ends_ = 0;               // level ends left
  int wonTurn_ = 0, lostTurn_ = 0;  // the next choice list for a won and for a lost level
  std::vector<Choice> plan_;   // this level end's presses, in order
  size_t step_ = 0;            // the press in plan_ that comes next
  int wait_ = 0;               // frames to wait before pressing: panels slide in, loads take a while
  int counts_[kChoices] = {};  // presses, by choice
};

}  // namespace sf::app
