/*
 * Maps trigger contacts to the overlay's visibility; both handlers ignore a null collider, other
 * tags and an unset overlay, and keep no count of volumes touched.
 */
#include "player/underwatereffect.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

using namespace sf;

void underwatereffect::OnTriggerStay(Collider* other) {
  if (other && other->CompareTag(kWaterTag) && UnderWaterEffect) UnderWaterEffect->SetActive(true);
}

void underwatereffect::OnTriggerExit(Collider* other) {
  if (other && other->CompareTag(kWaterTag) && UnderWaterEffect) UnderWaterEffect->SetActive(false);
}
