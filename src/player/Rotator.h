#pragma once
// Spins an object about the world's vertical axis at a rate read from a curve over its running
// time. The turn each frame is curve value x speed degrees (per frame, not per second), while the
// curve's clock runs on frame time. Every frame the object is set upright: pitch and roll are 0.
#include "platform/core/Behaviour.h"
#include "player/AnimationCurve.h"

class Rotator : public sf::BehaviourOf<Rotator> {
public:
  AnimationCurve curve;  ///< turn rate over the running time (seconds)
  float speed = 0.f;     ///< degrees per frame per curve unit

  /// Seconds since the behaviour began.
  float runningTime() const { return time; }

  void Update() override;

private:
  float time = 0.f;
};
