#pragma once
// Removes its own object 5 seconds after it starts (spent wrecks and effects).
#include "platform/core/Behaviour.h"

class RagdollOff : public sf::BehaviourOf<RagdollOff> {
public:
  /// Seconds from start until the object is removed.
  static constexpr float kLifetime = 5.f;

  void Start() override;
  /// Removes the object (the delayed call "Off").
  void Off();

  static void RegisterMethods(sf::Methods<RagdollOff>& m) { m.Add("Off", &RagdollOff::Off); }
};
