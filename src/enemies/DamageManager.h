#pragma once
// The health of every damageable object, enemies and the player's forms alike. It takes
// "ApplyDamage" (an sf::DamagePackage): plays a random hit sound at the object, lowers HP (and,
// on an object tagged "Player" or "FlyCar", the level's shared MyGameManager::PlayerHealth),
// starts the fire effect once HP is below the integer half of its start value, and at 0 or below
// sends "OnDead" (with the package's owner as the killer, an sf::Ref<sf::GameObject>) and then
// replaces the object by its wreck.
//
// A package that arrives while HP is below 0 is ignored; one that arrives at exactly 0 is still
// applied. The death itself (OnDead, the wreck, the removal) happens once per object: a second
// package that still lands in the frame of the death lowers HP but neither scores the kill again
// nor spawns a second wreck.
//
// The player's forms mirror the shared health every frame, so every form shows the same value, and
// report every hit that hurts them to the combat HUD, which marks where it came from.
#include <memory>
#include <vector>

#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/kits/DamagePackage.h"

class DamageManager : public sf::BehaviourOf<DamageManager> {
public:
  /// One is played at random, at the object's position, on each accepted hit.
  std::vector<std::shared_ptr<const sf::AudioClip>> HitSound;
  /// Wreck or explosion spawned at death; optional.
  sf::Ref<sf::GameObject> Effect;
  /// Current hit points.
  int HP = 100;
  /// Fire shown below half health; optional.
  sf::Ref<sf::ParticleEffect> OnFireParticle;

  /// Lowest and highest (excluded) multiplier of the wreck's random spin.
  static constexpr int kSpinMin = 100;
  static constexpr int kSpinMax = 2000;

  /// HP as it was at start.
  int HPmax() const { return HPmax_; }
  /// True once the death has run.
  bool dead() const { return dead_; }

  void Start() override;
  void Update() override;
  void ApplyDamage(const sf::DamagePackage& package);
  /// Spawns the wreck (moving and spinning as the object did) and removes the object.
  void Dead();

  static void RegisterMethods(sf::Methods<DamageManager>& m) {
    m.Add("ApplyDamage", &DamageManager::ApplyDamage);
  }

private:
  bool IsPlayerForm() const;

  int HPmax_ = 100;
  bool dead_ = false;
};
