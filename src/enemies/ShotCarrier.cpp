/*
 * Carries a shot from launch to its single activation, which a collision or the fuse in Update can
 * trigger. Awake records the launch position and Start the time, the reference points of the
 * damage package and the fuse. Both triggers end in Active, where the spent flag lets only the
 * first one through.
 */
#include "enemies/ShotCarrier.h"

#include "platform/anim/ParticleEffect.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

void ShotCarrier::Awake() { origin_ = transform()->position(); }

sf::DamagePackage ShotCarrier::OwnerlessPackage() const {
  sf::DamagePackage p{damage, nullptr};
  const sf::GameObject* shooter = owner.get();
  p.source = shooter ? shooter->transform()->position() : origin_;
  p.hasSource = true;
  return p;
}

int ShotCarrier::Hurt(sf::GameObject* obj) { return sf::SendMessage(obj, "ApplyDamage", OwnerlessPackage()); }

void ShotCarrier::Start() {
  timetemp_ = sf::Time::time();
  // A fuse of 4 s ends up between 2 and 4 s; a fuse of 0 stays 0 and so stays off.
  if (RandomTimeActive) TimeActive = sf::Random::Range(TimeActive * 0.5f, TimeActive);
  if (sf::GameObject* o = owner.get()) {
    sf::Collider* mine = gameObject()->GetComponent<sf::Collider>();
    sf::Collider* theirs = o->GetComponent<sf::Collider>();
    if (mine && theirs) sf::Physics::IgnoreCollision(mine, theirs);
  }
}

void ShotCarrier::Update() {
  if (TimeActive > 0.f && sf::Time::time() >= timetemp_ + TimeActive) Active();
}

void ShotCarrier::OnCollisionEnter(const sf::Collision& collision) {
  sf::GameObject* other = collision.gameObject;
  if (spent_ || !other || !HitedActive) return;
  if (other->CompareTag("Particle") || other->tag() == gameObject()->tag()) return;
  // The shot never touches the rig that fired it, whichever of the rig's colliders it meets.
  if (IsOwnerPart(other)) return;
  if (!Explosive) NormalDamage(collision);
  Active();
}

void ShotCarrier::NormalDamage(const sf::Collision& collision) {
  // Prefers the object of the collider that was struck, which may be a part of the colliding
  // object.
  sf::GameObject* hit = collision.collider ? collision.collider->gameObject() : collision.gameObject;
  if (!hit) return;
  sf::Debug::Log(hit->name());
  Hurt(hit);
}

void ShotCarrier::Active() {
  if (spent_) return;
  // Set before the effect and the blast, so that a call back into Active from either returns at
  // once.
  spent_ = true;
  SpawnEffect();
  if (Explosive) ExplosionDamage();
  if (sf::GameObject* trail = DestroyAfterObject.get()) {
    // Detached before the projectile is destroyed, which would otherwise take its child with it.
    trail->transform()->SetParent(nullptr, true);
    if (auto* smoke = trail->GetComponent<sf::ParticleEffect>()) smoke->emissionRate = 0.f;
    sf::Destroy(trail, DestryAfterDuration);
  }
  sf::Destroy(gameObject());
}
