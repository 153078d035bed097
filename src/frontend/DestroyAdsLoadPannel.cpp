/*
 * Has the world destroy this object after kLifetimeSeconds; without a world nothing is scheduled.
 */
#include "frontend/DestroyAdsLoadPannel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void DestroyAdsLoadPannel::OnEnable() {
  if (sf::World* w = gameObject()->world()) w->Destroy(gameObject(), kLifetimeSeconds);
}
