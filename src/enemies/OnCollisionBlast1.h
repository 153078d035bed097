#pragma once
// A silent smasher: like OnCollisionBlast without the clips. Any car tagged "RagdollYellowCar",
// "RagdollBlueCar" or "RagdollRedCar" it collides with is switched off and replaced by the wreck
// of its colour, which lives 7 s.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class OnCollisionBlast1 : public sf::BehaviourOf<OnCollisionBlast1> {
public:
  sf::Ref<sf::GameObject> RedCarRagdoll;     ///< wreck for a car tagged "RagdollRedCar"
  sf::Ref<sf::GameObject> BlueCarRagdoll;    ///< wreck for a car tagged "RagdollBlueCar"
  sf::Ref<sf::GameObject> YellowCarRagdoll;  ///< wreck for a car tagged "RagdollYellowCar"

  /// Seconds a wreck lives.
  static constexpr float kWreckLifetime = 7.f;

  void OnCollisionEnter(const sf::Collision& collision) override;
};
