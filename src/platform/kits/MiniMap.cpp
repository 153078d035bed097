/*
 * Keeps a point in the world under the followed object and hands the renderer a square view around
 * it. LateUpdate stores the target's position and lifts the map's own object above it;
 * ContributeToFrame reads the target afresh and rebuilds the marker list. Once the target is gone,
 * the stored point stands in for it.
 */
#include "platform/kits/MiniMap.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf {

// Takes off the height that LateUpdate adds, so a map without a target stays where it was placed:
// at y 60 with height 60 the centre is y 0.
void MiniMap::Awake() { lastCenter_ = transform()->position() - Vec3(0.f, height, 0.f); }

void MiniMap::SetTarget(GameObject* obj) {
  target_ = obj;
  if (obj) lastCenter_ = obj->transform()->position();
}

Vec3 MiniMap::center() const {
  if (const GameObject* t = target_.get()) return t->transform()->position();
  return lastCenter_;
}

void MiniMap::LateUpdate() {
  if (const GameObject* t = target_.get()) lastCenter_ = t->transform()->position();
  transform()->setPosition(lastCenter_ + Vec3(0.f, height, 0.f));
}

void MiniMap::ContributeToFrame(RenderFrame& frame) const {
  MinimapView& view = frame.minimap;
  view.enabled = true;
  view.target = center();
  view.worldSize = worldSize;
  view.rect = rect;
  view.markers.clear();

  const GameObject* followed = target_.get();
  if (followed && followed->activeInHierarchy()) {
    MinimapMarker m;
    m.kind = MinimapMarker::Kind::Player;
    m.position = followed->transform()->position();
    m.heading = followed->transform()->eulerAngles().y;  // yaw: clockwise from +Z seen from above
    m.colour = playerColor;
    view.markers.push_back(m);
  }

  const World* world = gameObject() ? gameObject()->world() : nullptr;
  if (!world) return;
  const float half = worldSize * 0.5f;
  for (const std::string& tag : enemyTags) {
    for (const GameObject* e : world->FindGameObjectsWithTag(tag)) {
      const Vec3 p = e->transform()->position();
      // Height is ignored: with worldSize 120 a dot shows up to 60 units away on x and on z.
      if (std::abs(p.x - view.target.x) > half || std::abs(p.z - view.target.z) > half) continue;
      MinimapMarker m;
      m.kind = MinimapMarker::Kind::Enemy;
      m.position = p;
      m.heading = e->transform()->eulerAngles().y;
      m.colour = enemyColor;
      view.markers.push_back(m);
    }
  }
}

}  // namespace sf
