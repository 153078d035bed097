/*
 * Converts sizes between the design frame and the screen by proportion, each axis on its own, and
 * switches groups of objects or colliders. It stores nothing and reads the screen size on each
 * call.
 */
#include "frontend/AppController_Brasswick.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/services/DeviceDisplay.h"

namespace {
float ScreenWidth() { return static_cast<float>(sf::DeviceDisplay::widthPixels()); }
float ScreenHeight() { return static_cast<float>(sf::DeviceDisplay::heightPixels()); }
}  // namespace

// On a screen 1920 pixels wide, 320 units become 25, then 0.25, then 480 pixels.
float AppController_Brasswick::getMWidth(float pWidth) { return pWidth * 100.f / kDesignWidth / 100.f * ScreenWidth(); }
float AppController_Brasswick::getMHeight(float pHeight) {
  return pHeight * 100.f / kDesignHeight / 100.f * ScreenHeight();
}
float AppController_Brasswick::getRWidth(float pWidth) { return pWidth * 100.f / ScreenWidth() / 100.f * kDesignWidth; }
float AppController_Brasswick::getRHeight(float pHeight) {
  return pHeight * 100.f / ScreenHeight() / 100.f * kDesignHeight;
}

// The flag is the state to set, so true switches the objects on despite the method's name.
void AppController_Brasswick::ButtonsOff(const std::vector<sf::GameObject*>& objects, bool trueOrFalse) {
  for (sf::GameObject* o : objects)
    if (o) o->SetActive(trueOrFalse);
}

void AppController_Brasswick::CollidersOff(const std::vector<sf::GameObject*>& objects, bool trueOrFalse) {
  for (sf::GameObject* o : objects) {
    if (!o) continue;
    for (sf::Collider* c : o->GetComponents<sf::Collider>()) c->setEnabled(trueOrFalse);
  }
}
