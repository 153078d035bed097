#pragma once
// Spins a menu model one degree per frame about its own up axis. The step is per frame, not per
// second, so the spin follows the frame rate.
#include "platform/core/Behaviour.h"

class CrocoRotate : public sf::BehaviourOf<CrocoRotate> {
public:
  static constexpr float kDegreesPerFrame = 1.f;

  void Update() override;
};
