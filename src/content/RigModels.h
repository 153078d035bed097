#pragma once
// The drawn models of a player rig's three forms, made of shapes under animatable nodes. The same
// models serve the playable forms and the transformation rigs, so a change of form shows the very
// robot and car the player drives.
//
// Robot nodes (paths below the model's root): "Torso", "Torso/Head", "ArmL", "ArmR", "LegL",
// "LegR", "Torso/Wheels" and the muzzles "ArmL/MuzzleL", "ArmR/MuzzleR". The root is at the feet.
// Car nodes: "Body", "Cabin" and the four wheels "WheelFL", "WheelFR", "WheelRL", "WheelRR". The
// root is at the centre of the body, wheels below it.
#include <memory>

#include "content/RigData.h"
#include "platform/core/Math.h"

namespace sf {
class AnimationClip;
class GameObject;
class Transform;
class World;
}  // namespace sf

namespace content {

struct RobotModel {
  sf::GameObject* root = nullptr;
  sf::GameObject* muzzleL = nullptr;
  sf::GameObject* muzzleR = nullptr;
  sf::GameObject* head = nullptr;
};

struct CarModel {
  sf::GameObject* root = nullptr;
  sf::GameObject* wheels[4] = {nullptr, nullptr, nullptr, nullptr};  ///< FL, FR, RL, RR
  float wheelRadius = 0.4f;
  float wheelY = 0.f;  ///< local y of the wheel centres
};

struct FlyerModel {
  sf::GameObject* root = nullptr;
  sf::GameObject* muzzleL = nullptr;
  sf::GameObject* muzzleR = nullptr;
};

RobotModel BuildRobotModel(sf::World& world, sf::GameObject* parent, const RigInfo& rig, const char* name = "Model");
CarModel BuildCarModel(sf::World& world, sf::GameObject* parent, const RigInfo& rig, const char* name = "Model");
FlyerModel BuildFlyerModel(sf::World& world, sf::GameObject* parent, const RigInfo& rig, const char* name = "Model");

/// Idle and walk clips for the robot model found at `prefix` ("Model/").
std::shared_ptr<sf::AnimationClip> RobotIdleClip(const std::string& prefix, const RigInfo& rig);
std::shared_ptr<sf::AnimationClip> RobotWalkClip(const std::string& prefix, const RigInfo& rig);

}  // namespace content
