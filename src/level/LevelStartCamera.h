#pragma once
// Sits on the level intro camera. The last event of every intro animation calls
// StopLevelCamera, which closes the intro as the briefing's button does.
#include "platform/core/Behaviour.h"

class LevelStartCamera : public sf::BehaviourOf<LevelStartCamera> {
public:
  void StopLevelCamera();

  static void RegisterMethods(sf::Methods<LevelStartCamera>& m) {
    m.Add("StopLevelCamera", &LevelStartCamera::StopLevelCamera);
  }
};
