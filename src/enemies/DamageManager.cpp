/*
 * Keeps an object's health and carries out its death. For the player's forms the shared health is
 * the real value: Update copies it over HP, so a hit has to lower both or the loss would be gone
 * by the next frame.
 */
#include "enemies/DamageManager.h"

#include "level/CombatHud.h"
#include "level/MyGameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

bool DamageManager::IsPlayerForm() const {
  return gameObject()->CompareTag("Player") || gameObject()->CompareTag("FlyCar");
}

void DamageManager::Start() {
  // The start value is taken here, so HP has to be set before Start runs.
  HPmax_ = HP;
  if (sf::ParticleEffect* fire = OnFireParticle.get()) fire->Stop();
}

void DamageManager::Update() {
  if (IsPlayerForm()) HP = MyGameManager::PlayerHealth;
}

void DamageManager::ApplyDamage(const sf::DamagePackage& package) {
  if (HP < 0) return;
  if (!HitSound.empty()) {
    const int i = sf::Random::Range(0, static_cast<int>(HitSound.size()));
    sf::AudioSource::PlayClipAtPoint(HitSound[static_cast<size_t>(i)], transform()->position());
  }
  HP -= package.damage;
  if (IsPlayerForm()) {
    MyGameManager::PlayerHealth -= package.damage;
    if (package.damage > 0) CombatHud::ReportPlayerHit(package);  // the HUD marks where it came from
  }
  // The limit is cut to a whole number: a start value of 25 gives 12, so the fire plays from 11
  // down.
  if (sf::ParticleEffect* fire = OnFireParticle.get())
    if (HP < static_cast<int>(HPmax_ * 0.5)) fire->Play();
  if (HP <= 0 && !dead_) {
    // Set before the message goes out, so damage dealt by an OnDead handler cannot run the death
    // again.
    dead_ = true;
    sf::SendMessage(gameObject(), "OnDead", package.owner);
    Dead();
  }
}

void DamageManager::Dead() {
  if (const sf::GameObject* templ = Effect.get()) {
    sf::GameObject* wreck = sf::Instantiate(templ, transform()->position(), transform()->rotation());
    sf::Rigidbody* mine = gameObject()->GetComponent<sf::Rigidbody>();
    sf::Rigidbody* theirs = wreck ? wreck->GetComponent<sf::Rigidbody>() : nullptr;
    if (mine && theirs) {
      theirs->setVelocity(mine->velocity());
      // The angles of a random rotation serve as a random spin direction, which the next line
      // scales by 100 to 1999.
      const sf::Vec3 spin = sf::math::ToEuler(sf::Random::rotation());
      theirs->AddTorque(spin * static_cast<float>(sf::Random::Range(kSpinMin, kSpinMax)));
    }
  }
  sf::Destroy(gameObject());
}
