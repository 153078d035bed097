#pragma once
// A set of launchers with one in hand: the flying car's guns and rockets, say. Every frame only
// the current launcher is marked active; Fire() shoots it (the launcher paces the shots), and
// NextWeapon() takes the next one, back to the first after the last.
//
// `launchers` may be set by the scene; when it is empty at Awake, every WeaponLauncher on this
// object and its active children is taken, in hierarchy order.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {

class WeaponLauncher;

class WeaponController : public BehaviourOf<WeaponController> {
public:
  std::vector<Ref<WeaponLauncher>> launchers;  ///< the weapons, in switching order
  int CurrentWeapon = 0;                       ///< index into launchers of the weapon in hand
  /// When not empty, handed to every launcher at Start as the tags its shots may damage.
  std::vector<std::string> targetTags;

  /// Shoots the current launcher; false when no shot left (paced, empty, reloading, no weapon).
  bool Fire();
  /// The next launcher becomes current (after the last: the first).
  void NextWeapon();
  /// The current launcher, or nullptr when the index is out of range or the launcher is gone.
  WeaponLauncher* GetCurrentWeapon() const;
  int weaponCount() const { return static_cast<int>(launchers.size()); }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void RegisterMethods(Methods<WeaponController>& m) {
    m.Add("Fire", &WeaponController::FireByName);
    m.Add("NextWeapon", &WeaponController::NextWeapon);
  }

private:
  void FireByName() { Fire(); }
  void MarkActive();
};

}  // namespace sf
