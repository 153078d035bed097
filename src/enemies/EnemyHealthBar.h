#pragma once
// The health bar that floats over an enemy once it has been hurt: it reads the DamageManager on
// the same object and adds a camera-facing bar `height` units above the object's origin to the
// drawn frame while the enemy is hurt (HP below its start value) and alive. The fill goes from
// green through yellow to red as the hit points run out.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/FrameContributor.h"

class EnemyHealthBar : public sf::BehaviourOf<EnemyHealthBar>, public sf::FrameContributor {
public:
  float height = 2.8f;  ///< units above the object's origin
  float width = 1.8f;   ///< units
  float thickness = 0.22f;  ///< units

  /// The share of hit points left (0..1), or a negative value when no bar shows.
  float shownFill() const;

  void ContributeToFrame(sf::RenderFrame& frame) const override;
};
