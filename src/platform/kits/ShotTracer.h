#pragma once
// The glowing streak a shot draws behind it in flight: put it on a projectile template. The streak
// runs from the shot back along its flight, `length` units long (shorter just after it left the
// muzzle, so it never reaches behind the gun), with a glowing spark at the shot itself, which is
// what shows of a shot flying straight away from the camera.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/FrameContributor.h"

namespace sf {

class ShotTracer : public BehaviourOf<ShotTracer>, public FrameContributor {
public:
  float length = 6.f;            ///< units of the streak behind the shot
  float width = 0.16f;           ///< units across at the shot
  Vec4 colour{1.f, 0.9f, 0.5f, 1.f};  ///< RGBA 0..1; alpha scales the glow
  float headGlow = 3.f;          ///< size of the spark at the shot, in streak widths; 0: none

  /// Where the shot was made (its muzzle), world units.
  const Vec3& origin() const { return origin_; }

  void Awake() override;
  void ContributeToFrame(RenderFrame& frame) const override;

private:
  Vec3 origin_{0.f};
};

}  // namespace sf
