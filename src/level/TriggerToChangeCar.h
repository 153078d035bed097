#pragma once
// A landing volume: when the flying car (tag "FlyCar") enters it, the flying car becomes the
// road car again.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class MyGameManager;

class TriggerToChangeCar : public sf::BehaviourOf<TriggerToChangeCar> {
public:
  sf::Ref<MyGameManager> mGM;  ///< the level's manager (set in the scene)

  void OnTriggerEnter(sf::Collider* other) override;
};
