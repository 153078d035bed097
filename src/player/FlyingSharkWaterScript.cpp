/*
 * Looks the overlay up once in Start through the tagged canvas; the two trigger callbacks then
 * only switch its active state. If the lookup fails, waterLayer1 keeps what it held before, so
 * both callbacks test it before use.
 */
#include "player/FlyingSharkWaterScript.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

using namespace sf;

void FlyingSharkWaterScript::Start() {
  GameObject* canvas = GameObject::FindWithTag("Canvas");
  if (!canvas) {
    Debug::LogError("FlyingSharkWaterScript on '" + gameObject()->path() +
                    "': no object tagged \"Canvas\"; tag the UI root so the water overlay can be found.");
    return;
  }
  // Sibling order matters: only child 0 is taken, so a UI element moved ahead of the overlay would
  // be switched in its place.
  Transform* first = canvas->transform()->GetChild(0);
  if (!first) {
    Debug::LogError("FlyingSharkWaterScript on '" + gameObject()->path() + "': the object tagged \"Canvas\" ('" +
                    canvas->path() + "') has no child; its first child must be the water overlay.");
    return;
  }
  waterLayer1 = first->gameObject();
}

void FlyingSharkWaterScript::OnTriggerStay(Collider* other) {
  if (other && other->CompareTag(kWaterTag) && waterLayer1) waterLayer1->SetActive(true);
}

void FlyingSharkWaterScript::OnTriggerExit(Collider* other) {
  if (other && other->CompareTag(kWaterTag) && waterLayer1) waterLayer1->SetActive(false);
}
