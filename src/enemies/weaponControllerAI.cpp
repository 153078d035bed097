/*
 * Collects the launchers under the enemy and drives the one in hand. Awake fills the list, Start
 * passes the settings on, and Update marks the active launcher before it fires, so a changed index
 * takes effect at the next update. GetCurrentWeapon checks the index for both marking and
 * shooting.
 */
#include "enemies/weaponControllerAI.h"

#include "platform/core/GameObject.h"
#include "platform/kits/WeaponLauncher.h"

void weaponControllerAI::Awake() {
  std::vector<sf::WeaponLauncher*> found = gameObject()->GetComponentsInChildren<sf::WeaponLauncher>(true);
  if (found.empty()) return;
  WeaponLists.clear();
  for (sf::WeaponLauncher* l : found) {
    l->targetTags = TargetTag;
    WeaponLists.emplace_back(l);
  }
}

void weaponControllerAI::Start() {
  for (auto& slot : WeaponLists) {
    if (sf::WeaponLauncher* l = slot.get()) {
      // Repeated from Awake, because a scene list kept there has not been given the tags yet.
      l->targetTags = TargetTag;
      l->showCrosshair = ShowCrosshair;
    }
  }
}

void weaponControllerAI::Update() {
  for (auto& slot : WeaponLists)
    if (sf::WeaponLauncher* l = slot.get()) l->active = false;
  if (sf::WeaponLauncher* current = GetCurrentWeapon()) current->active = true;
  if (StartFire) LaunchWeapon();
}

void weaponControllerAI::LaunchWeapon() {
  if (sf::WeaponLauncher* l = GetCurrentWeapon()) l->Shoot();
}

void weaponControllerAI::LaunchWeapon(int index) {
  CurrentWeapon = index;
  LaunchWeapon();
}

void weaponControllerAI::SwitchWeapon() {
  CurrentWeapon += 1;
  // With three launchers, index 2 wraps to 0; an empty list also gives 0.
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

sf::WeaponLauncher* weaponControllerAI::GetCurrentWeapon() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
  return WeaponLists[static_cast<size_t>(CurrentWeapon)].get();
}
