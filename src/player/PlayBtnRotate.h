#pragma once
// Spins a button about its own z axis by a fixed angle every frame (so the spin follows the frame
// rate).
#include "platform/core/Behaviour.h"

class PlayBtnRotate : public sf::BehaviourOf<PlayBtnRotate> {
public:
  float rotate = 0.f;  ///< degrees per frame about the object's own z axis

  void Update() override;
};
