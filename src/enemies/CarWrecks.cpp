/*
 * Swaps a smashed car for a wreck: the tag picks a template, the car is switched off, and a copy
 * of the template with a limited lifetime appears at its pose. The car is not destroyed here.
 */
#include "enemies/CarWrecks.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"

bool CarWrecks::IsCarTag(const std::string& tag) {
  return tag == "RagdollYellowCar" || tag == "RagdollBlueCar" || tag == "RagdollRedCar";
}

sf::GameObject* CarWrecks::Smash(sf::GameObject* car, float lifetime, const std::string& who) const {
  const std::string& tag = car->tag();
  // Points at the template's slot, not the template, so an unknown tag (null here) can be told
  // from a known tag whose slot is empty, which is logged.
  const sf::Ref<sf::GameObject>* chosen = nullptr;
  if (tag == "RagdollYellowCar") chosen = &YellowCarRagdoll;
  else if (tag == "RagdollBlueCar") chosen = &BlueCarRagdoll;
  else if (tag == "RagdollRedCar") chosen = &RedCarRagdoll;
  // Two contacts with one car in the same step make one wreck: the car is off after the first.
  if (!chosen || !car->activeInHierarchy()) return nullptr;
  car->SetActive(false);
  if (!*chosen) {
    sf::Debug::LogError(who + " has no wreck template for a car tagged " + tag +
                        "; the car is only switched off. Set the matching *CarRagdoll.");
    return nullptr;
  }
  sf::GameObject* wreck = sf::Instantiate(chosen->get(), car->transform()->position(), car->transform()->rotation());
  sf::Destroy(wreck, lifetime);
  return wreck;
}
