/*
 * Compares the number of objects carrying the template's tag with the cap in each update, and
 * drops one copy when the frame counter allows it too. The counter restarts only after a spawn
 * attempt, and updates without a template do not advance it.
 */
#include "enemies/Spawner.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

void Spawner::Start() {
  if (auto* r = gameObject()->GetComponent<sf::MeshRenderer>()) r->setEnabled(false);
}

void Spawner::Update() {
  sf::Transform* templ = Objectman.get();
  if (!templ) {
    if (!reportedNoTemplate_) {
      sf::Debug::LogError("Spawner on '" + gameObject()->path() +
                          "' has no template (Objectman); it spawns nothing until one is set.");
      // Stays set, so the error is logged once even if a template is set and lost again.
      reportedNoTemplate_ = true;
    }
    return;
  }
  sf::World* world = gameObject()->world();
  const int present = world->CountWithTag(templ->gameObject()->tag());
  timeSpawn_ += 1.f;
  if (enemyCount <= static_cast<float>(present)) return;
  const int limit = timeSpawnMax > 0 ? timeSpawnMax : kDefaultFrames;
  if (timeSpawn_ < static_cast<float>(limit)) return;

  const int dx = sf::Random::Range(-radian, radian);
  const int dz = sf::Random::Range(-radian, radian);
  const sf::Vec3 at = transform()->position() + sf::Vec3(static_cast<float>(dx), kDropHeight, static_cast<float>(dz));
  sf::GameObject* copy = world->Instantiate(templ->gameObject(), at, sf::math::Identity());
  if (copy) {
    // A copy scaled (2, 3, 4) with s = 12 ends at (12, 2, 2): its old x scale becomes its
    // thickness.
    const float x0 = copy->transform()->localScale().x;
    const int s = sf::Random::Range(5, 20);
    copy->transform()->setLocalScale(sf::Vec3(static_cast<float>(s), x0, x0));
  }
  timeSpawn_ = 0.f;
}
