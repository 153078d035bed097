#pragma once
// The robot form's weapon set: the WeaponLaunchers on the rig and its children, one of them in
// hand. Every frame, in this order: every launcher is marked inactive, the one in hand active;
// while `fire` is set the one in hand shoots (the launcher paces the shots); then a "Fire1" press
// sets `fire` and a "Fire1" release clears it, so the first shot comes in the frame after the
// press. The on-screen fire button drives `fire` through CallFire and Instance.
//
// An index outside the launchers (negative or too large) or a launcher that no longer exists
// means no weapon is in hand: none is marked active and nothing fires.
//
// The scene keeps this disabled until the level intro ends; MyGameManager enables it then.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class WeaponLauncher;
}

class HeroWeapon : public sf::BehaviourOf<HeroWeapon> {
public:
  /// The set that started last; the fire button drives it.
  static inline sf::Ref<HeroWeapon> Instance;

  /// Tags the weapons may hit; handed to every launcher.
  std::vector<std::string> TargetTag{"Enemy"};
  /// The weapons, in hierarchy order. Filled when created from the launchers on the rig; a rig
  /// with none keeps the list the scene set.
  std::vector<sf::Ref<sf::WeaponLauncher>> WeaponLists;
  /// Index into WeaponLists of the weapon in hand.
  int CurrentWeapon = 0;
  /// Handed to every launcher at start.
  bool ShowCrosshair = false;
  /// While true the weapon in hand is fired every frame.
  bool fire = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Shoots the weapon in hand, if there is one.
  void LaunchWeapon();
  /// Takes weapon `index` in hand, then shoots it as LaunchWeapon().
  void LaunchWeapon(int index);
  /// The next weapon in hand; after the last, the first.
  void SwitchWeapon();
  /// The weapon in hand, or nullptr when the index is out of range or the launcher is gone.
  sf::WeaponLauncher* GetCurrentWeapon() const;

  /// The fire button's step of the frame cycle: a press sets `fire`, then a release clears it
  /// (both in one frame leave it cleared).
  void ApplyFireButton(bool pressed, bool released);

  static void RegisterMethods(sf::Methods<HeroWeapon>& m);

private:
  void LaunchCurrent() { LaunchWeapon(); }
  void LaunchByIndex(int index) { LaunchWeapon(index); }
};
