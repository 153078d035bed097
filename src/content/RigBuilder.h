#pragma once
// Builds one player rig of the gameplay scene: the playable robot (character controller, hero
// controller, camera and weapon set, the latter two off until the intro ends), the car and
// flying-car templates, and the two transformation rigs whose clips carry the two animation
// events (models swapped at the first, the next form handed over at the last).
#include <memory>

#include "content/RigData.h"

namespace sf {
class AudioClip;
class GameObject;
class Transform;
class World;
}  // namespace sf

namespace content {

struct PlayerRig {
  sf::GameObject* robot = nullptr;        ///< playable robot, inactive until chosen
  sf::GameObject* carTemplate = nullptr;  ///< template of the road car
  sf::GameObject* flyTemplate = nullptr;  ///< template of the flying car (tag "FlyCar")
  sf::GameObject* toCarRig = nullptr;     ///< robot-to-car transformation rig
  sf::GameObject* companion = nullptr;    ///< the energy ring shown with the robot-to-car rig
  sf::GameObject* toRobotRig = nullptr;   ///< car-to-robot transformation rig
};

struct RigShared {
  sf::Transform* robotCamera = nullptr;     ///< the camera the robot's hero camera places; the robot's guns aim along it
  sf::Transform* flyerCamera = nullptr;     ///< the flying car's camera; its guns aim along it
  sf::GameObject* robotShot = nullptr;      ///< projectile template of the robot's guns
  sf::GameObject* flyerShot = nullptr;      ///< projectile template of the flying car's guns
  sf::GameObject* shotEffect = nullptr;     ///< spark burst where a shot ends
  std::shared_ptr<const sf::AudioClip> shotSound, coinSound;
};

/// Transformation clip timing, seconds: the first event, the last, and the clip's length.
struct RigTiming {
  static constexpr float kFirstEvent = 0.9f;
  static constexpr float kLastEvent = 1.75f;
  static constexpr float kLength = 1.8f;
};

PlayerRig BuildPlayerRig(sf::World& world, const RigInfo& rig, int index, const RigShared& shared);

/// Shot templates shared by every rig.
sf::GameObject* BuildShotTemplate(sf::World& world, const char* name, const sf::Vec4& color, int damage, float speed,
                                  sf::GameObject* effect);
sf::GameObject* BuildShotEffect(sf::World& world);

}  // namespace content
