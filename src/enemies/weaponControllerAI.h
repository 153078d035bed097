#pragma once
// The weapon set of an enemy: the launchers of its object and children, one of them in hand.
// Every frame it marks the launcher in hand active (the others inactive) and, while `StartFire`
// is on, asks it to shoot; the launcher's own rate, ammunition and reload decide whether a shot
// leaves. The attack behaviour beside it turns `StartFire` on and off.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class WeaponLauncher;
}

class weaponControllerAI : public sf::BehaviourOf<weaponControllerAI> {
public:
  /// Tags the weapons may hit; handed to every launcher.
  std::vector<std::string> TargetTag{"Enemy"};
  /// The enemy's weapons. When created, the launchers found on the object and its children
  /// replace the scene's list; with none found the scene's list stays.
  std::vector<sf::Ref<sf::WeaponLauncher>> WeaponLists;
  /// Index of the weapon in hand.
  int CurrentWeapon = 0;
  /// Handed to every launcher.
  bool ShowCrosshair = false;
  /// While true the weapon in hand is fired every frame.
  bool StartFire = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Fires the weapon in hand, if `CurrentWeapon` names a filled slot.
  void LaunchWeapon();
  /// Takes weapon `index` in hand (kept even when out of range) and fires it as above.
  void LaunchWeapon(int index);
  /// The next weapon, back to 0 after the last.
  void SwitchWeapon();
  /// The launcher in hand, or nullptr for an index out of range or an empty slot.
  sf::WeaponLauncher* GetCurrentWeapon() const;

  static void RegisterMethods(sf::Methods<weaponControllerAI>& m) {
    m.Add("SwitchWeapon", &weaponControllerAI::SwitchWeapon);
    m.Add("LaunchWeapon", &weaponControllerAI::LaunchInHand);
  }

private:
  void LaunchInHand() { LaunchWeapon(); }
};
