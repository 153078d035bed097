/*
 * Sits between the player's input and the game as a three-state machine: Off passes input on and
 * counts idle time, Demo hands the frame to a bot, Leaving waits for the main menu. FilterPointer
 * has to run before Poll in a frame, because it sets the pointer flags that Poll reads and clears.
 * StartDemo copies the stored profile and holds saves. Leave writes the copy back before the menu
 * opens, EndDemo does so again, and saves are let through only after that.
 */
#include "app/AttractMode.h"

#include <cmath>
#include <map>

#include "app/bot/BotPlayer.h"
#include "app/bot/ShownOnScreen.h"
#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "profile/Preferences.h"

namespace sf::app {
namespace {

// The demo plays the first level: open on every profile, and one the bot wins.
constexpr int kDemoLevel = 1;
// Above every screen of the game; under the level's clock and mission title.
constexpr int kBannerOrder = 1000;

// The test is exact: an axis at 0.01 already counts as input and restarts the idle time.
bool AnyAxis(const InputFrame& f) {
  for (const auto& [name, v] : f.axes)
    if (v != 0.f) return true;
  return false;
}

}  // namespace

AttractMode::AttractMode(World& world, InputSource& player) : world_(world), player_(player) {}

// Covers Leaving as well as Demo, so a run that stops between the two does not leave saves held or
// analytics paused. It is defined here because unique_ptr needs the complete BotPlayer type to
// delete it.
AttractMode::~AttractMode() {
  if (state_ == State::Off) return;
  EndDemo();
  Debug::Log("Attract mode: the run ended during the demo; the player's profile is as it was");
}

bool AttractMode::OnMainMenu() const {
  if (world_.activeSceneName() != MyGameManager::kMenuScene) return false;
  return ShownOnScreen(world_, "MenuCanvas/MainMenu");
}

PointerInput AttractMode::FilterPointer(const PointerInput& pointer) {
  pointerPressed_ = pointer.down;
  // Moves and the wheel only reset the idle time; ending a demo takes a press.
  pointerActive_ = pointer.down || pointer.up || pointer.wheel != 0.f || pointer.present != lastPointer_.present ||
                   pointer.position != lastPointer_.position;
  // Keeps the real pointer, not the blanked one, so the next frame is compared with what the
  // player did.
  lastPointer_ = pointer;
  if (state_ == State::Off) return pointer;
  PointerInput none = pointer;
  none.present = none.down = none.held = none.up = false;
  none.wheel = 0.f;
  return none;
}

void AttractMode::Poll(InputFrame& frame) {
  InputFrame mine;
  player_.Poll(mine);
  bool pressed = pointerPressed_ || !mine.clicks.empty();
  // A press is a key or button absent from the previous poll. With W held over two polls, the
  // first counts as a press and the second only as activity.
  for (KeyCode k : mine.keys) pressed = pressed || !keys_.count(k);
  for (const std::string& b : mine.buttons) pressed = pressed || !buttons_.count(b);
  keys_ = mine.keys;
  buttons_ = mine.buttons;
  const bool active = pressed || pointerActive_ || !mine.keys.empty() || !mine.buttons.empty() || AnyAxis(mine) ||
                      mine.device != InputDevice::None;
  pointerPressed_ = pointerActive_ = false;

  switch (state_) {
    case State::Off:
      if (swallow_) {  // the press that ended the demo does nothing on the menu
        swallow_ = !mine.keys.empty() || !mine.buttons.empty();
        return;
      }
      // Input, or being off the main menu, puts the count back to zero. At 0.25 s a poll, the demo
      // starts on the 240th quiet poll.
      idle_ = active || !OnMainMenu() ? 0.f : idle_ + Time::unscaledDeltaTime();
      if (idle_ >= kIdleSeconds) StartDemo();
      // On the poll that starts the demo there is nothing to pass on but zero axes, since any
      // input would have reset the count. The bot's input begins with the next poll.
      frame.keys.insert(mine.keys.begin(), mine.keys.end());
      frame.buttons.insert(mine.buttons.begin(), mine.buttons.end());
      for (const auto& [name, v] : mine.axes) frame.axes[name] = v;
      frame.clicks.insert(frame.clicks.end(), mine.clicks.begin(), mine.clicks.end());
      if (mine.device != InputDevice::None) frame.device = mine.device;
      return;
    case State::Demo:
      if (pressed) return Leave("a key was pressed");
      // The time grows only once the bot has finished: at 0.5 s a poll, the eighth poll reaches 4
      // s and leaves. The result line is read before Leave destroys the bot.
      if (bot_->finished() && (ended_ += Time::unscaledDeltaTime()) >= kEndPanelSeconds)
        return Leave("the level ended; " + bot_->ResultLine());
      bot_->Poll(frame);
      return;
    case State::Leaving:
      // Back once the menu is up; until then the player's input goes nowhere.
      if (OnMainMenu()) {
        EndDemo();
        Debug::Log("Attract mode: back on the main menu with the player's profile as it was");
      }
      return;
  }
}

void AttractMode::StartDemo() {
  PreferencesStore& store = PreferencesStore::Shared();
  // The copy and the hold on saves both come before SetLevel, so the demo's level is in neither
  // the copy nor a save.
  profile_ = store.AllEntries();
  store.HoldSaves(true);
  Analytics::SetPaused(true);
  if (Preferences* p = Preferences::Instance()) p->SetLevel(kDemoLevel);
  bot_ = std::make_unique<BotPlayer>(world_);
  state_ = State::Demo;
  ended_ = 0.f;
  GameObject* banner = UiFactory::CreateCanvas(world_, "DemoBanner", kBannerOrder);
  world_.DontDestroyOnLoad(banner);
  Image* strip = UiFactory::CreatePanel(banner, "Strip", {440.f, 128.f, 400.f, 64.f}, {0.f, 0.f, 0.f, 0.6f});
  strip->raycastTarget = false;
  UiFactory::CreateText(strip->gameObject(), "Text", {0.f, 4.f, 400.f, 34.f}, "DEMO", 30.f, {1.f, 0.85f, 0.2f, 1.f})
      ->raycastTarget = false;
  UiFactory::CreateText(strip->gameObject(), "Hint", {0.f, 38.f, 400.f, 22.f}, "Press any key to play", 18.f)->raycastTarget =
      false;
  banner_ = banner;
  Debug::Log("Attract mode: " + std::to_string(static_cast<int>(kIdleSeconds)) +
             " s without input on the main menu; the demo plays level " + std::to_string(kDemoLevel) +
             " until a key is pressed");
}

void AttractMode::Leave(const std::string& why) {
  Debug::Log("Attract mode: the demo ends (" + why + "); back to the main menu");
  bot_.reset();
  if (banner_) world_.Destroy(banner_.get());
  banner_ = nullptr;
  // The menu reads the profile as it opens: it must find the player's own.
  PutProfileBack();
  state_ = State::Leaving;
  // Set even when the level ended by itself; the first poll back in Off with no key or button held
  // clears it.
  swallow_ = true;
  if (MyGameManager* gm = MyGameManager::Instance.get(); gm && world_.activeSceneName() == MyGameManager::kGameplayScene) {
    gm->btn_MainMenu();  // the level's own way out: the clock, the sound and the banner ad
  } else {
    // Reached when the demo stops outside the gameplay scene, for example while the bot is still
    // in the menus.
    world_.LoadScene(MyGameManager::kMenuScene);
  }
}

void AttractMode::PutProfileBack() {
  PreferencesStore& store = PreferencesStore::Shared();
  std::map<std::string, const PreferencesStore::Entry*> was;
  for (const PreferencesStore::Entry& e : profile_) was[e.key] = &e;
  // Writing the old values back is not enough, as keys the demo created would stay. If the copy
  // holds coins=50 and the store now has coins=80 and wins=1, wins is deleted here and coins is
  // set to 50 below.
  for (const PreferencesStore::Entry& e : store.AllEntries())
    if (!was.count(e.key)) store.DeleteKey(e.key);
  for (const PreferencesStore::Entry& e : profile_) {
    switch (e.kind) {
      case PreferencesStore::Kind::Int: store.SetInt(e.key, static_cast<int32_t>(std::stol(e.text))); break;
      case PreferencesStore::Kind::Float: store.SetFloat(e.key, std::stof(e.text)); break;
      case PreferencesStore::Kind::String: store.SetString(e.key, e.text); break;
    }
  }
  // Comes last, so that the live Preferences object loads from entries already put back.
  if (Preferences* p = Preferences::Instance()) p->Load();
}

void AttractMode::EndDemo() {
  bot_.reset();
  if (banner_) world_.Destroy(banner_.get());
  banner_ = nullptr;
  PutProfileBack();  // again: what the level wrote on its way out
  PreferencesStore& store = PreferencesStore::Shared();
  // Released only after the profile is back; in the other order a save could carry the demo's
  // values.
  store.HoldSaves(false);
  store.Save();  // the values the disk holds already
  Analytics::SetPaused(false);
  state_ = State::Off;
  idle_ = 0.f;
}

}  // namespace sf::app
