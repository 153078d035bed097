#pragma once
// One weapon: fires copies of a projectile template from a muzzle, no faster than its fire rate,
// from a magazine that refills after a reload time. Weapon sets (the robot's hand weapons, the
// flying car's WeaponController, the enemies' controllers) mark the weapon in hand `active`,
// hand it the tags it may hit, and call Shoot() every frame the trigger is held; the launcher
// decides whether a shot leaves.
//
// Every projectile it fires gets `owner` (the firing rig) as its owner and `targetTags` as the
// target tags of each damage base (DamageBase) on it, before the projectile's first moment runs.
//
// Pacing and reloading run on scaled game time: a frozen game (time scale 0) fires nothing and
// reloads nothing.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;
class Transform;

class WeaponLauncher : public BehaviourOf<WeaponLauncher> {
public:
  // --- what weapon sets write ---
  std::vector<std::string> targetTags{"Enemy"};  ///< tags the projectiles may damage
  bool showCrosshair = false;  ///< show `crosshair` while this launcher is active
  bool active = false;         ///< the weapon in hand; only an active launcher shoots

  // --- the shot ---
  Ref<GameObject> projectileTemplate;  ///< copied for every projectile; none: the launcher cannot fire
  Ref<Transform> muzzle;               ///< where shots leave, along its forward; none: this object
  Ref<GameObject> owner;               ///< the shots' owner; none: the root object of this launcher
  float fireRate = 10.f;               ///< shots per second at most; 0 or less: no limit
  int projectilesPerShot = 1;          ///< projectiles in one shot (a shotgun's pellets)
  float spread = 0.f;                  ///< degrees: each projectile leaves within this angle of the muzzle's forward

  // --- ammunition ---
  bool infiniteAmmo = false;  ///< never runs dry, never reloads
  int ammoMax = 30;           ///< shots per magazine
  int ammo = -1;              ///< shots left in the magazine; -1: starts full
  float reloadTime = 2.f;     ///< seconds from running dry until the magazine is full again

  // --- effects ---
  Ref<GameObject> muzzleEffect;     ///< template spawned at the muzzle for each shot; optional
  float muzzleEffectLifetime = 0.5f;  ///< seconds the muzzle effect lives
  Ref<GameObject> crosshair;        ///< UI object shown while active and showCrosshair; optional

  /// Fires one shot when the launcher is active, has a projectile template, the fire rate allows
  /// it, and the magazine is not empty. Returns whether a shot left. Running the magazine dry
  /// starts the reload.
  bool Shoot();
  /// Starts reloading now (nothing when already reloading, full or on infinite ammo).
  void Reload();
  bool isReloading() const { return reloading_; }
  /// 0..1 of the reload done; 1 when not reloading.
  float reloadProgress() const;
  /// Shots fired since the launcher was made.
  int shotsFired() const { return shotsFired_; }
  /// The projectile of the last shot while it exists (the first of a multi-projectile shot).
  GameObject* lastProjectile() const { return lastProjectile_.get(); }
  /// The owner given to the shots: `owner`, or the root of this launcher's object.
  GameObject* ShotOwner() const;

  void Awake() override;
  void Update() override;

  static void RegisterMethods(Methods<WeaponLauncher>& m) {
    m.Add("Shoot", &WeaponLauncher::ShootByName);
    m.Add("Reload", &WeaponLauncher::Reload);
  }

private:
  void ShootByName() { Shoot(); }
  void FinishReloadIfDue();
  void ShowCrosshair();

  double nextShotTime_ = 0.0;   // scaled time from which the next shot may leave
  bool reloading_ = false;
  double reloadDone_ = 0.0;     // scaled time at which the reload completes
  int shotsFired_ = 0;
  bool crosshairShown_ = false; // what this launcher last asked of the crosshair
  bool warnedNoTemplate_ = false;
  Ref<GameObject> lastProjectile_;
};

}  // namespace sf
