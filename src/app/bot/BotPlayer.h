#pragma once
// The game's own player: an input source that plays from wherever the run starts (the splash,
// the main menu, the gameplay scene) to the end of one level, with the clicks, axes and buttons a
// player would give. On the menus it takes the front door's path (the privacy notice, Play, the
// first rig, the challenge mode, the profile's level); in the gameplay scene it closes the
// briefing (and the first flight's lessons) and plays with a FormPlayer. It reads only what a
// player sees: which buttons are up, the level timer, the health bar, the enemies and the shots
// leaving the player's guns.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace sf {
class GameObject;
class World;
}  // namespace sf

namespace sf::app {

class FormPlayer;
class KeepPlaying;

class BotPlayer : public InputSource {
public:
  /// On the level selection it picks the profile's level (the one the player last chose).
  explicit BotPlayer(World& world);
  ~BotPlayer() override;

  void Poll(InputFrame& frame) override;

  /// From now on the bot does not stop at a level's end: it presses the end panel's buttons and
  /// plays the next level, and so on (see KeepPlaying). `onLevelEnd` gets each level's result line
  /// when its end panel comes up.
  void KeepPlayingAfterEachLevel(std::function<void(const std::string& resultLine)> onLevelEnd);
  /// The bot goes on after each level end: a run ends when its frames run out, not at finished().
  bool keepsPlaying() const { return keepPlaying_ != nullptr; }
  /// Level ends the bot has pressed on from; 0 unless it keeps playing.
  int levelEndsContinued() const;
  /// "Bot: 12 level ends continued (Next 4, Replay 4, ...)".
  std::string ContinueLine() const;

  /// The level has ended and its end panel is up.
  bool finished() const { return finished_; }
  /// "Bot: level 1, won, 97.4 s left of 180 s (54 %), health 640/700, 412 shots, 4/4 enemies
  /// destroyed."; "unfinished" when the level has not ended.
  std::string ResultLine() const;

private:
  void PlayMenus(InputFrame& frame);
  void PlayLevel(InputFrame& frame);
  int ShotsFired();
  void StartOver();

  World& world_;
  int level_;
  int wait_ = 0;  // frames before the next menu click: screens slide in before they take clicks
  Ref<GameObject> robot_;
  std::unique_ptr<FormPlayer> aiming_;  // plays the level: changes form, flies, aims and fires
  Ref<GameObject> flyer_;  // the flying car whose shots are being counted
  int flyerShots_ = 0;     // its shots so far
  int earlierFlights_ = 0; // shots of the flying cars before it
  // What the player saw of the level.
  int playedLevel_ = 0;
  float timeLimit_ = 0.f, timeLeft_ = 0.f;
  int health_ = 0;
  int enemiesAtStart_ = 0, enemiesLeft_ = 0;
  int shots_ = 0;
  bool ended_ = false, finished_ = false, won_ = false;
  // Playing on after each level's end.
  std::unique_ptr<KeepPlaying> keepPlaying_;
  std::function<void(const std::string&)> onLevelEnd_;
};

}  // namespace sf::app
