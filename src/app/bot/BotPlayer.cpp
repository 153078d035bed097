#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cstdio>

#include "app/bot/FormPlayer.h"
#include "app/bot/KeepPlaying.h"
#include "app/bot/ShownOnScreen.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/WeaponLauncher.h"
#include "profile/Preferences.h"

namespace sf::app {
namespace {

// Frames between two menu clicks: long enough for a screen to slide in and take the click.
constexpr int kMenuPause = 30;
constexpr const char* kFlightLessons = "GameCanvas/TutorialPanel/Card/btnGotIt";

int Enemies(const World& w) { return w.CountWithTag("RoboEnemy") + w.CountWithTag("FlyEnemy"); }

}  // namespace

BotPlayer::BotPlayer(World& world)
    : world_(world), level_(std::max(1, Preferences::Instance() ? Preferences::Instance()->Level() : 1)) {}
BotPlayer::~BotPlayer() = default;

void BotPlayer::Poll(InputFrame& frame) {
  if (finished_) {
    if (!keepPlaying_ || !keepPlaying_->Poll(frame)) return;
    StartOver();
  }
  if (MyGameManager::Instance && world_.activeSceneName() == MyGameManager::kGameplayScene) {
    PlayLevel(frame);
    if (finished_ && onLevelEnd_) onLevelEnd_(ResultLine());
  } else {
    aiming_.reset();
    robot_ = nullptr;
    flyer_ = nullptr;
    flyerShots_ = earlierFlights_ = 0;
    PlayMenus(frame);
  }
}

void BotPlayer::PlayMenus(InputFrame& frame) {
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // The deepest screen first: the one on top is the one that takes the click.
  const std::string paths[] = {
      "MenuCanvas/Privacy_Panel/Card/PrivacyAccept",
      "MenuCanvas/levelSelectionPannel/myscroll/Content/Level" + std::to_string(level_),
      "MenuCanvas/GameTypePanel/BtnChallengeMode",
      "MenuCanvas/ItemSelection/Btnplay",
      "MenuCanvas/MainMenu/btn_Play",
  };
  for (const std::string& p : paths)
    if (ShownOnScreen(world_, p)) {
      frame.clicks.push_back(p);
      wait_ = kMenuPause;
      return;
    }
}

int BotPlayer::ShotsFired() {
  auto fired = [](const GameObject* o) {
    int shots = 0;
    for (const WeaponLauncher* l : o->GetComponentsInChildren<WeaponLauncher>(true)) shots += l->shotsFired();
    return shots;
  };
  // Every take-off makes a new flying car, and a landed one is soon gone; its shots still count.
  GameObject* flyer = MyGameManager::Instance ? MyGameManager::Instance->CarFlying.get() : nullptr;
  if (flyer && flyer != flyer_.get()) {
    earlierFlights_ += flyerShots_;
    flyer_ = flyer;
  }
  if (flyer_) flyerShots_ = fired(flyer_.get());
  return (robot_ ? fired(robot_.get()) : 0) + earlierFlights_ + flyerShots_;
}

void BotPlayer::PlayLevel(InputFrame& frame) {
  const MyGameManager& gm = *MyGameManager::Instance;
  if (ShownOnScreen(world_, "GameCanvas/InstructionPanel/btn_Done")) {
    if (wait_ > 0) {
      --wait_;
    } else {
      frame.clicks.push_back("GameCanvas/InstructionPanel/btn_Done");
      wait_ = kMenuPause;
    }
    return;
  }
  if (!gm.introDone()) return;
  // The first flight's lessons stop the clock until they are read.
  if (ShownOnScreen(world_, kFlightLessons)) {
    if (wait_ > 0) {
      --wait_;
    } else {
      frame.clicks.push_back(kFlightLessons);
      wait_ = kMenuPause;
    }
    return;
  }
  if (!robot_) {
    playedLevel_ = gm.playedLevel();
    // The level's clock as the briefing gives it; the timer may have ticked already.
    const auto& limits = gm.TimeForEachLevel;
    timeLimit_ = playedLevel_ >= 1 && playedLevel_ <= static_cast<int>(limits.size()) ? limits[playedLevel_ - 1] : gm.myTime;
    enemiesAtStart_ = gm.enemyRoboAtStart() + gm.enemyFlyAtStart();
    // The robot on screen is the chosen rig's.
    for (const Ref<GameObject>& r : gm.TrasformerPlayers)
      if (r && r->activeInHierarchy()) robot_ = r.get();
    if (robot_ && gm.TransformerCamera)
      aiming_ = std::make_unique<FormPlayer>(world_, robot_.get(), gm.TransformerCamera->transform());
  }
  if (!ended_) {
    // What the HUD shows this frame: the clock, the health bar, the enemy counters.
    timeLeft_ = std::max(0.f, gm.myTime);
    health_ = MyGameManager::PlayerHealth;
    enemiesLeft_ = Enemies(world_);
    // A destroyed robot takes its guns' counters with it; the shots it fired still count.
    shots_ = std::max(shots_, ShotsFired());
    if (MyGameManager::GameEnd) {
      ended_ = true;
      won_ = enemiesLeft_ == 0 && health_ >= 1 && timeLeft_ > 0.f;
    } else if (aiming_) {
      aiming_->Poll(frame);
    }
    return;
  }
  // The level is over once its end panel is up (the result the player is shown).
  const bool panel = (gm.LevelComplete && gm.LevelComplete->activeInHierarchy()) ||
                     (gm.GameOver && gm.GameOver->activeInHierarchy()) ||
                     (gm.TimeUpPanel && gm.TimeUpPanel->activeInHierarchy());
  if (panel) {
    won_ = gm.LevelComplete && gm.LevelComplete->activeInHierarchy();
    finished_ = true;
  }
}

void BotPlayer::KeepPlayingAfterEachLevel(std::function<void(const std::string&)> onLevelEnd) {
  keepPlaying_ = std::make_unique<KeepPlaying>(world_);
  onLevelEnd_ = std::move(onLevelEnd);
}

int BotPlayer::levelEndsContinued() const { return keepPlaying_ ? keepPlaying_->levelEnds() : 0; }

std::string BotPlayer::ContinueLine() const {
  return "Bot: " + std::to_string(levelEndsContinued()) + " level ends continued (" +
         (keepPlaying_ ? keepPlaying_->Summary() : std::string()) + ")";
}

void BotPlayer::StartOver() {
  // Back in the menus, the level selection offers the next open level.
  const Preferences* p = Preferences::Instance();
  level_ = KeepPlaying::LevelAfter(playedLevel_, p ? p->LevelUnlock() : 1);
  wait_ = 0;
  robot_ = nullptr;
  aiming_.reset();
  flyer_ = nullptr;
  flyerShots_ = earlierFlights_ = 0;
  playedLevel_ = 0;
  timeLimit_ = timeLeft_ = 0.f;
  health_ = enemiesAtStart_ = enemiesLeft_ = shots_ = 0;
  ended_ = finished_ = won_ = false;
}

std::string BotPlayer::ResultLine() const {
  char line[256];
  if (!ended_) {
    std::snprintf(line, sizeof line, "Bot: level %d, unfinished, %.1f s left of %.0f s, health %d/%d, %d shots, %d/%d enemies destroyed",
                  playedLevel_ ? playedLevel_ : level_, timeLeft_, timeLimit_, health_, MyGameManager::kStartHealth, shots_,
                  enemiesAtStart_ - enemiesLeft_, enemiesAtStart_);
    return line;
  }
  const int percent = timeLimit_ > 0.f ? static_cast<int>(100.f * timeLeft_ / timeLimit_) : 0;
  std::snprintf(line, sizeof line, "Bot: level %d, %s, %.1f s left of %.0f s (%d %%), health %d/%d, %d shots, %d/%d enemies destroyed",
                playedLevel_, won_ ? "won" : "lost", timeLeft_, timeLimit_, percent, std::max(0, health_),
                MyGameManager::kStartHealth, shots_, enemiesAtStart_ - enemiesLeft_, enemiesAtStart_);
  return line;
}

}  // namespace sf::app
