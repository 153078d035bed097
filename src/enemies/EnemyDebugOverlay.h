#pragma once
// The enemies' debug overlay: while it is shown, every attack behaviour draws its design-time box
// (a half-transparent red box of its `viewRange`). F4 toggles it; it is hidden at start, so normal
// play never shows it. One toggling object in the gameplay scene is enough.
#include "platform/core/Behaviour.h"

class EnemyDebugOverlay : public sf::BehaviourOf<EnemyDebugOverlay> {
public:
  /// Whether the attack boxes are drawn. Class-wide, like the other debug switches.
  static inline bool Visible = false;

  void Update() override;
};
