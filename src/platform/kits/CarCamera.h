#pragma once
// The car kit's chase camera: put it on the car camera's object. Late in every frame it eases
// toward a point behind and above the car and looks at the car, pulled in front of walls between
// the two. The level switches it off and on with the car form (setEnabled).
//
// With no `target`, it follows the car in play: the first active CarController of the scene,
// looked up again whenever the one it followed is gone or switched off. Each time it is enabled
// it jumps straight to its place instead of sweeping in from wherever it was.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {

class Transform;

class CarCamera : public BehaviourOf<CarCamera> {
public:
  Ref<Transform> target;         ///< the car to chase; none: the car in play
  float distance = 7.f;          ///< units behind the car
  float height = 2.8f;           ///< units above the car
  float lookHeight = 1.f;        ///< units above the car's origin that the camera looks at
  float followRate = 6.f;        ///< 1/s: how fast it closes the gap to its place
  float wallOffset = 0.3f;       ///< units kept in front of a wall between camera and car
  uint32_t wallMask = ~(1u << 2);  ///< layers that block the view (all but "Ignore Raycast")

  /// The car chased this frame, or nullptr.
  Transform* chased() const { return chased_.get(); }

  void OnEnable() override;
  void LateUpdate() override;

private:
  Transform* FindCar();

  Ref<Transform> chased_;
  bool snap_ = true;
};

}  // namespace sf
