#pragma once
// What the two damage carriers of shots have in common (EnemyDamage on enemy shots, Damage on the
// player's): a fuse, activation on the first qualifying collision, the effect, the trailing smoke
// object and the removal of the projectile. The two differ only in whom a blast hurts.
//
// Activation happens once: after the first (a hit or the fuse) the carrier is spent, so a second
// contact in the same physics step or a fuse falling due in the same frame does nothing more.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/kits/DamageBase.h"

namespace sf {
struct Collision;
}

class ShotCarrier : public sf::DamageBase {
public:
  // --- tuning (set on the projectile template) ---
  /// On activation hurt the targets in the blast sphere, and not also the object hit.
  bool Explosive = false;
  /// Radius of the blast sphere, units.
  float ExplosionRadius = 20.f;
  /// Whether a collision activates the carrier.
  bool HitedActive = true;
  /// Fuse, seconds after start; 0 means no fuse.
  float TimeActive = 0.f;
  /// At start, shorten the fuse to a random share of it, between half and all of it.
  bool RandomTimeActive = false;
  /// A trailing child (smoke trail) that is detached and outlives the carrier.
  sf::Ref<sf::GameObject> DestroyAfterObject;
  /// Seconds the trailing object lives after activation.
  float DestryAfterDuration = 10.f;

  /// Engine time at start, seconds.
  double timetemp() const { return timetemp_; }
  /// True once activated.
  bool spent() const { return spent_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const sf::Collision& collision) override;

  /// Activation: effect, blast, trail, removal of the projectile.
  void Active();
  /// Hurts whatever the blast is meant to hurt (every collider in the sphere, once per collider).
  virtual void ExplosionDamage() = 0;
  /// Sends "ApplyDamage" to the object hit, whatever its tag (no receiver required).
  void NormalDamage(const sf::Collision& collision);
  /// Where the shot left, world units.
  const sf::Vec3& origin() const { return origin_; }

protected:
  ShotCarrier() = default;
  ShotCarrier(const ShotCarrier&) = default;
  /// {damage, no owner}: these shots name no killer. The package still says where the damage
  /// came from: the shooter while it exists, else where the shot left.
  sf::DamagePackage OwnerlessPackage() const;
  /// Sends "ApplyDamage" with OwnerlessPackage() to `obj` (no receiver required); returns how
  /// many receivers took it.
  virtual int Hurt(sf::GameObject* obj);

private:
  double timetemp_ = 0.0;
  sf::Vec3 origin_{0.f};
  bool spent_ = false;
};
