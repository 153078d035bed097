/*
 * Keeps one launcher in a list active by comparing each position with a public index. Because
 * outside code may change that index, the flags are recomputed at start, on every update, before a
 * shot and after a switch.
 */
#include "platform/kits/WeaponController.h"

#include "platform/core/GameObject.h"
#include "platform/kits/WeaponLauncher.h"

namespace sf {

void WeaponController::Awake() {
  if (!launchers.empty()) return;
  for (WeaponLauncher* l : gameObject()->GetComponentsInChildren<WeaponLauncher>()) launchers.emplace_back(l);
}

void WeaponController::Start() {
  if (!targetTags.empty())
    for (const Ref<WeaponLauncher>& l : launchers)
      if (l) l->targetTags = targetTags;
  MarkActive();
}

WeaponLauncher* WeaponController::GetCurrentWeapon() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= weaponCount()) return nullptr;
  return launchers[static_cast<size_t>(CurrentWeapon)].get();
}

void WeaponController::MarkActive() {
  // An index out of range matches no position, so no launcher in the list stays active.
  for (size_t i = 0; i < launchers.size(); ++i)
    if (WeaponLauncher* l = launchers[i].get()) l->active = static_cast<int>(i) == CurrentWeapon;
}

bool WeaponController::Fire() {
  MarkActive();  // the index may have been changed since the last frame
  WeaponLauncher* w = GetCurrentWeapon();
  return w && w->Shoot();
}

void WeaponController::NextWeapon() {
  const int n = weaponCount();
  // With three launchers the index runs 0, 1, 2, 0; a negative one also lands on 0.
  CurrentWeapon = (n == 0 || CurrentWeapon < 0 || CurrentWeapon + 1 >= n) ? 0 : CurrentWeapon + 1;
  MarkActive();
}

void WeaponController::Update() { MarkActive(); }

}  // namespace sf
