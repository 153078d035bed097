/*
 * Keeps a list of launchers and an index into it, and turns a fire flag into shots. Awake fills
 * the list, Start hands out the settings and publishes Instance, and Update acts on whatever index
 * is set at that moment, with GetCurrentWeapon checking its range on each call.
 */
#include "player/HeroWeapon.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/WeaponLauncher.h"

using namespace sf;

void HeroWeapon::RegisterMethods(Methods<HeroWeapon>& m) {
  m.Add("LaunchWeapon", &HeroWeapon::LaunchCurrent);
  m.Add("LaunchWeaponIndex", &HeroWeapon::LaunchByIndex);
  m.Add("SwitchWeapon", &HeroWeapon::SwitchWeapon);
}

void HeroWeapon::Awake() {
  const std::vector<WeaponLauncher*> found = gameObject()->GetComponentsInChildren<WeaponLauncher>(false);
  if (found.empty()) return;
  WeaponLists.assign(found.begin(), found.end());
  for (WeaponLauncher* w : found) w->targetTags = TargetTag;
}

void HeroWeapon::Start() {
  Instance = this;
  for (const Ref<WeaponLauncher>& w : WeaponLists) {
    if (!w) continue;
    // Set here as well because Awake returns early when it finds no launchers, leaving a list set
    // in the scene without these tags.
    w->targetTags = TargetTag;
    w->showCrosshair = ShowCrosshair;
  }
}

void HeroWeapon::Update() {
  for (const Ref<WeaponLauncher>& w : WeaponLists)
    if (w) w->active = false;
  if (WeaponLauncher* current = GetCurrentWeapon()) current->active = true;
  if (fire) LaunchWeapon();
  ApplyFireButton(Input::GetButtonDown("Fire1"), Input::GetButtonUp("Fire1"));
}

void HeroWeapon::ApplyFireButton(bool pressed, bool released) {
  if (pressed) fire = true;
  if (released) fire = false;
}

WeaponLauncher* HeroWeapon::GetCurrentWeapon() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
  return WeaponLists[static_cast<size_t>(CurrentWeapon)].get();
}

void HeroWeapon::LaunchWeapon() {
  if (WeaponLauncher* current = GetCurrentWeapon()) current->Shoot();
}

void HeroWeapon::LaunchWeapon(int index) {
  // Stored unchecked: an index out of range stays set, and nothing fires until it changes.
  CurrentWeapon = index;
  LaunchWeapon();
}

void HeroWeapon::SwitchWeapon() {
  ++CurrentWeapon;
  // With three weapons, 2 steps to 3 and wraps to 0. An empty list also ends at 0, which
  // GetCurrentWeapon rejects.
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}
