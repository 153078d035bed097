#include "app/bot/KeepPlaying.h"

#include "app/bot/ShownOnScreen.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/AdOverlay.h"

namespace sf::app {
namespace {

// Frames between two presses: an end panel slides in before it takes a click.
constexpr int kPanelPause = 30;
// Frames to wait for a press to lead somewhere (a loading screen stays up 1.5 s, a rewarded video
// runs longer but is waited out apart) before the next choice is pressed.
constexpr int kPatience = 60 * 8;

constexpr const char* kChoiceNames[] = {"Next", "Replay", "Rate", "Main menu", "Skip"};

bool Up(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

std::string KeepPlaying::ButtonOf(Choice choice) const {
  const MyGameManager& gm = *MyGameManager::Instance;
  std::string panel = Up(gm.LevelComplete) ? "GameCanvas/LevelComplete/Card/"
                      : Up(gm.GameOver)    ? "GameCanvas/GameOver/Card/"
                      : Up(gm.TimeUpPanel) ? "GameCanvas/TimeUpPanel/Card/"
                                           : "";
  if (panel.empty()) return "";
  static constexpr const char* kButtons[] = {"btnNext", "btnReplay", "btnRateUs", "btnMenu", "btnSkip"};
  const std::string path = panel + kButtons[choice];
  return ShownOnScreen(world_, path) ? path : "";
}

void KeepPlaying::StartLevelEnd() {
  const MyGameManager& gm = *MyGameManager::Instance;
  manager_ = gm.instanceId();
  step_ = 0;
  wait_ = kPanelPause;
  // The presses of one level end, taken in turn from level end to level end. A plan that stays
  // on the level (the rate button) goes on with a press that leaves it.
  static const std::vector<std::vector<Choice>> kWon = {{Next}, {Replay}, {Rate, Next}, {MainMenu}};
  static const std::vector<std::vector<Choice>> kLost = {{Replay}, {Skip}, {MainMenu}};
  static const std::vector<std::vector<Choice>> kFree = {{Replay}, {MainMenu}};  // the free mode's end
  const auto& plans = Up(gm.LevelComplete) ? kWon : Up(gm.GameOver) ? kLost : kFree;
  int& turn = Up(gm.LevelComplete) ? wonTurn_ : lostTurn_;
  plan_ = plans[static_cast<size_t>(turn++) % plans.size()];
  plan_.push_back(Replay);  // when the plan led nowhere: every end panel can be played again
}

bool KeepPlaying::Poll(InputFrame& frame) {
  const MyGameManager* gm = MyGameManager::Instance.get();
  const bool onLevel = gm && world_.activeSceneName() == MyGameManager::kGameplayScene;
  if (manager_ != 0 && (!onLevel || gm->instanceId() != manager_)) {
    ++ends_;  // the last press left the level
    manager_ = 0;
    return true;
  }
  if (!onLevel) return false;
  if (manager_ == 0) StartLevelEnd();
  if (AdOverlay::IsShowing()) return false;  // the game behind the ad takes no clicks
  if (wait_ > 0) {
    --wait_;
    return false;
  }
  if (ShownOnScreen(world_, "GameCanvas/RateUsPanel/Card/btnLater")) {  // after the rate button: not now
    frame.clicks.push_back("GameCanvas/RateUsPanel/Card/btnLater");
    wait_ = kPanelPause;
    return false;
  }
  // The next press of the plan whose button is up; past the plan's end, the last press again.
  while (step_ < plan_.size()) {
    const std::string path = ButtonOf(plan_[step_++]);
    if (path.empty()) continue;
    frame.clicks.push_back(path);
    ++counts_[plan_[step_ - 1]];
    wait_ = plan_[step_ - 1] == Rate ? kPanelPause : kPatience;
    return false;
  }
  step_ = plan_.size() - 1;  // Replay, until the level is left
  return false;
}

std::string KeepPlaying::Summary() const {
  std::string out;
  for (int c = 0; c < kChoices; ++c) {
    if (!out.empty()) out += ", ";
    out += std::string(kChoiceNames[c]) + " " + std::to_string(counts_[c]);
  }
  return out;
}

}  // namespace sf::app
