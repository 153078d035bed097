#pragma once
// Spins a coin about its own axes at rates that follow the frame time: each axis turns by
// rate x 100 degrees per second.
#include "platform/core/Behaviour.h"

class coinrotate : public sf::BehaviourOf<coinrotate> {
public:
  /// Turn rates about the object's own x, y and z axes, in hundreds of degrees per second.
  float Rotationxaxis = 0.f;
  float Rotationyaxis = 0.f;
  float Rotationzaxis = 0.f;

  static constexpr float kRateScale = 100.f;

  void Update() override;
};
