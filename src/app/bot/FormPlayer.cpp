/*
 * Picks what to do each frame by testing in a fixed order for an active flying car, the fly
 * button, then an active robot. The first match hands the frame to that form's player or presses a
 * key to change form. Both keys share one pause.
 */
#include "app/bot/FormPlayer.h"

#include "app/bot/ShownOnScreen.h"
#include "app/bot/AimingPlayer.h"
#include "app/bot/FlyingPlayer.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/World.h"

namespace sf::app {
namespace {

constexpr int kKeyPause = 30;    // frames between two presses of a form key
constexpr int kRobotPresses = 3; // E presses without a change after which the rig is taken to keep its form
constexpr const char* kFlyButton = "GameCanvas/CarCanvas/CarPanel/btnFly";

}  // namespace

FormPlayer::FormPlayer(World& world, GameObject* robot, Transform* robotView)
    : world_(world), robot_(robot), robotView_(robotView) {}
FormPlayer::~FormPlayer() = default;

void FormPlayer::Press(InputFrame& frame, KeyCode key) {
  if (frame_ - pressed_ < kKeyPause) return;
  frame.keys.insert(key);
  pressed_ = frame_;
}

void FormPlayer::Poll(InputFrame& frame) {
  ++frame_;
  const MyGameManager* gm = MyGameManager::Instance.get();
  if (!gm) return;
  GameObject* flyer = gm->CarFlying.get();
  if (flyer && flyer->activeInHierarchy() && gm->AirCamera) {
    // Each flying car needs its own player, since a FlyingPlayer keeps the car it was built with.
    if (!flying_ || flying_->car() != flyer)
      flying_ = std::make_unique<FlyingPlayer>(world_, flyer, gm->AirCamera->transform(), LayerMask::NameToLayer("Player"));
    flying_->Poll(frame);
    return;
  }
  if (ShownOnScreen(world_, kFlyButton)) {
    Press(frame, KeyCode::F);
    return;
  }
  if (!robot_ || !robot_->activeInHierarchy()) return;  // a change of form under way
  if (!onFoot_) {
    // With the robot active throughout, E goes down on frames 1, 31 and 61, and frame 91 settles
    // on foot play for good.
    if (frame_ - pressed_ >= kKeyPause && robotPresses_ >= kRobotPresses) onFoot_ = true;
    else {
      // Counted before Press, which resets the pause this test reads.
      if (frame_ - pressed_ >= kKeyPause) ++robotPresses_;
      Press(frame, KeyCode::E);
      return;
    }
  }
  if (!walking_) walking_ = std::make_unique<AimingPlayer>(world_, robot_.get(), robotView_.get());
  walking_->Poll(frame);
}

}  // namespace sf::app
