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
//
// A launcher given `aimFrom` (the player's view camera) sends its shots from the muzzle toward
// the first thing that transform's forward line meets, so they land where the crosshair sits:
// the line skips the firing rig and trigger volumes, starts level with the muzzle (nothing
// between the camera and the shooter is aimed at), and a line that meets nothing aims at the
// point `aimDistance` ahead. Spread scatters around that direction as it does around the muzzle's.
//
// A seeking launcher (`lockOn`) locks onto the object of one of its target tags that lies nearest
// the muzzle's line within `lockDistance` and `lockAngle`, hands it to its projectiles as their
// homing target, and marks it in the drawn frame while the launcher is active. The markers draw
// nothing while `hideMarkers` (set by the game, e.g. to its paused flag) returns true.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/FrameContributor.h"

namespace sf {

class GameObject;
class Transform;

class WeaponLauncher : public BehaviourOf<WeaponLauncher>, public FrameContributor {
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

  // --- aiming ---
  Ref<Transform> aimFrom;       ///< aim along this transform's forward (the view camera); none: along the muzzle
  float aimDistance = 400.f;    ///< units: how far that line looks, and the point aimed at when it meets nothing
  uint32_t aimMask = ~(1u << 2);  ///< layers that line can meet: all but "Ignore Raycast"

  // --- ammunition ---
  bool infiniteAmmo = false;  ///< never runs dry, never reloads
  int ammoMax = 30;           ///< shots per magazine
  int ammo = -1;              ///< shots left in the magazine; -1: starts full
  float reloadTime = 2.f;     ///< seconds from running dry until the magazine is full again

  // --- effects ---
  Ref<GameObject> muzzleEffect;     ///< template spawned at the muzzle for each shot; optional
  float muzzleEffectLifetime = 0.5f;  ///< seconds the muzzle effect lives
  Ref<GameObject> crosshair;        ///< UI object shown while active and showCrosshair; optional
  std::shared_ptr<const AudioClip> shotSound;  ///< played at the muzzle for each shot; optional
  float shotVolume = 1.f;           ///< 0..1, times the global effects volume

  // --- seeking ---
  bool lockOn = false;         ///< lock onto targets and steer the projectiles at them
  float lockDistance = 150.f;  ///< units from the muzzle
  float lockAngle = 20.f;      ///< degrees off the muzzle's forward
  Vec4 markerColor{1.f, 0.25f, 0.2f, 0.9f};  ///< RGBA 0..1 of the lock-on marker
  float markerSize = 1.5f;     ///< units, edge of the marker square at the target
  /// While this returns true, no launcher draws its lock-on marker (the game hangs its paused
  /// flag here). Empty: markers always draw.
  static inline std::function<bool()> hideMarkers;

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
  /// The world point the next shot aims at: what `aimFrom`'s line meets first, else the point
  /// `aimDistance` along it; without `aimFrom`, `aimDistance` along the muzzle's forward.
  Vec3 AimPoint() const;
  /// The object locked onto now, or nullptr.
  GameObject* lockedTarget() const { return locked_.get(); }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void ContributeToFrame(RenderFrame& frame) const override;

  static void RegisterMethods(Methods<WeaponLauncher>& m) {
    m.Add("Shoot", &WeaponLauncher::ShootByName);
    m.Add("Reload", &WeaponLauncher::Reload);
  }

private:
  void ShootByName() { Shoot(); }
  void FinishReloadIfDue();
  void ShowCrosshair();
  /// Shows or hides the crosshair for this launcher's wish; one shared by several launchers stays
  /// up while any of them still wants it.
  void SetCrosshairWish(bool want);
  bool WantsCrosshair() const;
  void Seek();

  double nextShotTime_ = 0.0;   // scaled time from which the next shot may leave
  bool reloading_ = false;
  double reloadDone_ = 0.0;     // scaled time at which the reload completes
  int shotsFired_ = 0;
  bool crosshairShown_ = false; // what this launcher last asked of the crosshair
  bool warnedNoTemplate_ = false;
  Ref<GameObject> lastProjectile_;
  Ref<GameObject> locked_;
};

}  // namespace sf
