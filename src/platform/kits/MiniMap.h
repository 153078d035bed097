#pragma once
// The minimap: a top-down view centred on one followed object (the form in play), drawn in a
// corner of the screen, with an arrow for the followed object and a dot for every enemy on the
// shown square. The front end draws it from what this adds to the frame (FrameContributor).
//
// Late in every frame the minimap's own object is moved `height` metres above the followed one,
// so anything hung under it (a marker, a camera) follows too. When the followed object is
// removed the map stays where it was last and shows no player arrow until SetTarget is called.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/FrameContributor.h"

namespace sf {

class GameObject;

class MiniMap : public BehaviourOf<MiniMap>, public FrameContributor {
public:
  float worldSize = 120.f;   ///< metres of the world shown across the map (it is square)
  float height = 60.f;       ///< metres the minimap object is kept above the followed object
  DesignRect rect{1280.f - 220.f, 20.f, 200.f, 200.f};  ///< where the map sits, design pixels
  /// Objects with these tags show as enemy dots while they are on the shown square.
  std::vector<std::string> enemyTags{"RoboEnemy", "FlyEnemy"};
  Vec4 playerColor{0.2f, 0.9f, 0.3f, 1.f};  ///< RGBA 0..1 of the followed object's arrow
  Vec4 enemyColor{0.95f, 0.2f, 0.15f, 1.f}; ///< RGBA 0..1 of the enemy dots

  /// Follows `obj` from now on (none: stays where it is).
  void SetTarget(GameObject* obj);
  GameObject* target() const { return target_.get(); }
  /// The world point at the map's centre: the followed object's position, or the last one.
  Vec3 center() const;

  void Awake() override;
  void LateUpdate() override;
  void ContributeToFrame(RenderFrame& frame) const override;

  static void RegisterMethods(Methods<MiniMap>& m) { m.Add("SetTarget", &MiniMap::SetTarget); }

private:
  Ref<GameObject> target_;
  Vec3 lastCenter_{0.f};
};

}  // namespace sf
