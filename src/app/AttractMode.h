#pragma once
// The title's attract mode. After kIdleSeconds without input on the main menu, the game's own bot
// plays level 1 behind a "DEMO" banner until the player presses a key, a mouse button or a gamepad
// button (or the level ends); then the game goes back to the main menu with the player's profile
// as it was: whatever the demo wrote (coins, unlocks, the chosen rig and level, counters) is put
// back and never reaches the disk, and the demo sends no analytics.
//
// An input source in front of the player's own: it passes the player's input on, watches it for
// idleness and, while a demo runs, gives the bot's input instead. It is the same in a window and
// headless, and a recording holds the player's input only (the demo replays from it).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"

namespace sf {
class GameObject;
class World;
}  // namespace sf

namespace sf::app {

class BotPlayer;

class AttractMode : public InputSource {
public:
  /// Unscaled seconds on the main menu without input before the demo starts.
  static constexpr float kIdleSeconds = 60.f;
  /// Unscaled seconds the demo's end panel stays up before the game goes back to the menu.
  static constexpr float kEndPanelSeconds = 4.f;

  /// `player`: the player's input (the caller keeps it alive).
  AttractMode(World& world, InputSource& player);
  /// Ends a demo that still runs: the profile is put back.
  ~AttractMode() override;

  /// The UI pointer of the frame about to run, before it reaches the UI: a press or a move
  /// counts as input; while a demo runs the UI gets no pointer (the player's press ends the demo
  /// and goes no further).
  PointerInput FilterPointer(const PointerInput& pointer);

  void Poll(InputFrame& frame) override;

  bool demoRunning() const { return state_ != State::Off; }

private:
  enum class State { Off, Demo, Leaving };
  bool OnMainMenu() const;
  void StartDemo();
  void Leave(const std::string& why);
  void PutProfileBack();
  void EndDemo();

  World& world_;
  InputSource& player_;
  State state_ = State::Off;
  float idle_ = 0.f;      // unscaled seconds without input on the main menu
  float ended_ = 0.f;     // unscaled seconds since the demo's level ended
  bool pointerActive_ = false, pointerPressed_ = false;
  bool swallow_ = false;  // the press that ended the demo: ignored until let go
  PointerInput lastPointer_;
  std::set<KeyCode> keys_;
  std::set<std::string> buttons_;
  std::unique_ptr<BotPlayer> bot_;
  Ref<GameObject> banner_;
  std::vector<PreferencesStore::Entry> profile_;  // as the demo found it
};

}  // namespace sf::app
