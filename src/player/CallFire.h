#pragma once
// The robot's on-screen fire button: its press starts and its release stops the firing of the
// weapon set that started last (HeroWeapon::Instance). Without one, nothing happens.
#include "platform/core/Behaviour.h"

class CallFire : public sf::BehaviourOf<CallFire> {
public:
  void StartShot();
  void StopShot();

  static void RegisterMethods(sf::Methods<CallFire>& m) {
    m.Add("StartShot", &CallFire::StartShot);
    m.Add("StopShot", &CallFire::StopShot);
  }
};
