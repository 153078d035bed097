#pragma once
// Trails another object: every frame the object moves a tenth of the way to the target and takes
// the target's rotation. The step is a fraction per frame, so the trailing speed follows the frame
// rate. Once the two positions are equal (squared distance below 1e-10) it stops moving and stops
// copying the rotation.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class Transform;
}

class SmoothFollow222 : public sf::BehaviourOf<SmoothFollow222> {
public:
  sf::Ref<sf::Transform> target;  ///< the object to trail; none: nothing moves

  static constexpr float kFollowFactor = 0.1f;      ///< part of the gap closed each frame
  static constexpr float kSameSpotSqr = 1e-10f;     ///< squared distance that counts as equal

  void Update() override;
};
