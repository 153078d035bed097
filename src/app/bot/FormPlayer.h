#pragma once
// A player in the gameplay scene who changes form to get where the fights are: as soon as the
// level is being played the robot turns into the road car (E), the car takes off (F) and the
// flying car fights from the air (FlyingPlayer), which crosses the city at twice the car's speed
// and reaches drones over the blocks that no street sees. Come down onto a landing pad by
// mischance, the car takes off again. A rig that cannot change form (a creature) is played on foot
// as the robot would be (AimingPlayer).
//
// It knows the form in play from what the screen shows: the robot, the car's FLY button, the
// flying car. It answers with keys and the inputs of the form's own player.
#include <memory>

#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace sf {
class GameObject;
class Transform;
class World;
}  // namespace sf

namespace sf::app {

class AimingPlayer;
class FlyingPlayer;

class FormPlayer : public InputSource {
public:
  /// `robot` is the playable robot and `robotView` its camera; the flying car and its camera are
  /// taken from the level's manager when the car takes off.
  FormPlayer(World& world, GameObject* robot, Transform* robotView);
  ~FormPlayer() override;

  void Poll(InputFrame& frame) override;

private:
  // Presses `key` every few frames (a key has to go up before it can go down again).
  void Press(InputFrame& frame, KeyCode key);

  World& world_;
  Ref<GameObject> robot_;
  Ref<Transform> robotView_;
  std::unique_ptr<AimingPlayer> walking_;
  std::unique_ptr<FlyingPlayer> flying_;
  int frame_ = 0;
  int pressed_ = -100;       // frame of the last form key
  int robotPresses_ = 0;     // E presses the robot stayed a robot through
  bool onFoot_ = false;      // the rig keeps its one form
};

}  // namespace sf::app
