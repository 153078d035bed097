#pragma once
// Keeps the player's form inside the level's play area: a square around the city on the ground
// plane, well inside the ground and the distant scenery.
//
// From `warnDistance` inside the edge the HUD's "turn back" notice is shown. At the edge the
// flying car cannot pass: it is held on the edge and swung round toward the middle of the area at
// `turnRate`, faster than the player can steer against it; the road car and the robot stop there
// as at a wall. A form that falls below `floorY` (through a gap in the ground, off a ramp at speed)
// is put back on the nearest of `roadPoints`, standing still; one line in the log says so.
//
// It acts late in every frame on the form in play (the robot, the car or the flying car of the
// level's manager) and does nothing while a transformation is under way.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {
class GameObject;
}

class PlayArea : public sf::BehaviourOf<PlayArea> {
public:
  sf::Vec3 centre{0.f};        ///< world position of the middle of the area (its y is unused)
  float halfSize = 300.f;      ///< units from the centre to each edge, along x and along z
  float warnDistance = 40.f;   ///< units inside the edge from which the notice is shown
  float turnRate = 150.f;      ///< degrees/s the flying car is swung round at the edge
  float floorY = -20.f;        ///< world y below which a form has fallen out of the world
  float putBackHeight = 1.5f;  ///< units above a road point that a fallen car or robot is put back
  float flyerPutBackHeight = 15.f;  ///< the same for the flying car
  /// Where a fallen form is put back (the street crossings); none: straight above where it fell.
  std::vector<sf::Vec3> roadPoints;
  sf::Ref<sf::GameObject> turnBackNotice;  ///< shown near and beyond the edge (set in the scene)

  /// The form the player controls now, or nullptr (no level running, a change under way).
  static sf::GameObject* FormInPlay();
  /// Units from `p` to the nearest edge along x or z: positive inside, negative outside.
  float DistanceInside(const sf::Vec3& p) const;
  /// `p` moved onto the area's square (x and z clamped, y kept).
  sf::Vec3 Clamped(const sf::Vec3& p) const;

  void LateUpdate() override;

private:
  void KeepFlyerIn(sf::GameObject* flyer);
  void StopAtEdge(sf::GameObject* form);
  void PutBack(sf::GameObject* form, bool flyer);
  void ShowNotice(bool shown);
};
