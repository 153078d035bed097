#pragma once
// An ad-loading panel that removes itself 0.3 s (scaled time) after it is switched on, so a
// panel put up while an ad loads never outstays it. Once gone it cannot be shown again.
#include "platform/core/Behaviour.h"

class DestroyAdsLoadPannel : public sf::BehaviourOf<DestroyAdsLoadPannel> {
public:
  /// Seconds from activation to removal.
  static constexpr float kLifetimeSeconds = 0.3f;

  void OnEnable() override;
};
