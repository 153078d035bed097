#include "content/LevelContent.h"

#include <memory>
#include <string>

#include "content/PlaceholderEnemy.h"
#include "content/RigModels.h"
#include "content/SceneParts.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace sf;

namespace content {

namespace {

constexpr int kEnemyLayer = 9;

GameObject* BuildWreck(World& w) {
  GameObject* wreck = w.CreateTemplate("Enemy wreck");
  Box(w, wreck, "Scrap", {0.f, 0.4f, 0.f}, {1.6f, 0.8f, 1.2f}, Rgb(0.15f, 0.14f, 0.13f), {0.f, 25.f, 8.f});
  Box(w, wreck, "Scrap 2", {0.6f, 0.2f, 0.5f}, {0.8f, 0.4f, 0.9f}, Rgb(0.25f, 0.12f, 0.1f), {10.f, -30.f, 0.f});
  auto* smoke = wreck->AddComponent<ParticleEffect>();
  smoke->shape = ParticleShape::Cone;
  smoke->shapeAngle = 15.f;
  smoke->emissionRate = 12.f;
  smoke->startLifetime = 2.f;
  smoke->startSpeed = 2.5f;
  smoke->startSize = 0.9f;
  smoke->endSizeFactor = 3.f;
  smoke->startColor = Rgb(0.25f, 0.24f, 0.24f, 0.8f);
  smoke->endColor = Rgb(0.5f, 0.5f, 0.5f, 0.f);
  wreck->transform()->setEulerAngles({-90.f, 0.f, 0.f});  // the cone points up
  auto* burst = wreck->AddComponent<ParticleEffect>();
  burst->shape = ParticleShape::Sphere;
  burst->looping = false;
  burst->emissionRate = 0.f;
  burst->bursts.push_back({0.f, 40});
  burst->startLifetime = 0.7f;
  burst->startSpeed = 9.f;
  burst->startSize = 0.6f;
  burst->endSizeFactor = 0.2f;
  burst->startColor = Rgb(1.f, 0.7f, 0.2f);
  burst->endColor = Rgb(0.9f, 0.2f, 0.05f, 0.f);
  return wreck;
}

RigInfo EnemyLook(int i) {
  RigInfo look;
  look.body = i % 2 ? Rgb(0.32f, 0.32f, 0.35f) : Rgb(0.45f, 0.16f, 0.14f);
  look.accent = Rgb(0.18f, 0.18f, 0.2f);
  look.trim = Rgb(0.08f, 0.08f, 0.09f);
  look.glow = Rgb(1.f, 0.15f, 0.1f);
  look.robotHeight = 3.4f;
  look.robotBulk = 1.2f;
  return look;
}

void BuildRobotEnemy(World& w, GameObject* parent, const EnemySpot& e, int i, GameObject* wreck) {
  GameObject* enemy = Node(w, parent, "RoboEnemy " + std::to_string(i), e.position);
  enemy->setTag("RoboEnemy");
  enemy->setLayer(kEnemyLayer);
  BuildRobotModel(w, enemy, EnemyLook(i), "Model");
  Solid(enemy, {1.6f, 3.4f, 1.2f}, {0.f, 1.7f, 0.f});
  auto* p = enemy->AddComponent<PlaceholderEnemy>();
  p->HP = e.hp;
  p->speed = 2.5f;
  p->wreck = wreck;
  for (const Vec3& point : e.patrol) p->patrolPoints.push_back({point.x, e.position.y, point.z});
  // The patrol points are scene objects of the level too, so the real patrol can take them over.
  for (size_t k = 0; k < e.patrol.size(); ++k)
    Node(w, parent, "PatrolPoint " + std::to_string(i) + "." + std::to_string(k), {e.patrol[k].x, 0.f, e.patrol[k].z});
}

void BuildDrone(World& w, GameObject* parent, const EnemySpot& e, int i, GameObject* wreck) {
  GameObject* drone = Node(w, parent, "FlyEnemy " + std::to_string(i), e.position);
  drone->setTag("FlyEnemy");
  drone->setLayer(kEnemyLayer);
  GameObject* model = Node(w, drone, "Model");
  Shape(w, model, "Hull", Primitive::Sphere, Vec3(0.f), {1.8f, 1.1f, 2.2f}, Rgb(0.3f, 0.3f, 0.34f));
  Shape(w, model, "Eye", Primitive::Sphere, {0.f, 0.f, 1.f}, {0.6f, 0.5f, 0.4f}, Rgb(1.f, 0.15f, 0.1f));
  for (int k = 0; k < 4; ++k) {
    const float a = (45.f + 90.f * k) * math::kDeg2Rad;
    const Vec3 at{1.5f * std::cos(a), 0.3f, 1.5f * std::sin(a)};
    Box(w, model, "Arm " + std::to_string(k), at * 0.5f, {0.2f, 0.12f, 1.6f}, Rgb(0.2f, 0.2f, 0.22f), {0.f, 45.f + 90.f * k, 0.f});
    Shape(w, model, "Rotor " + std::to_string(k), Primitive::Cylinder, at + Vec3(0.f, 0.15f, 0.f), {1.3f, 0.03f, 1.3f},
          Rgb(0.6f, 0.6f, 0.65f, 0.7f));
  }
  Solid(drone, {2.2f, 1.2f, 2.4f});
  auto* p = drone->AddComponent<PlaceholderEnemy>();
  p->HP = e.hp;
  p->flying = true;
  p->circleCenter = e.position;
  p->circleRadius = e.radius;
  p->speed = 6.f;
  p->wreck = wreck;
}

GameObject* BuildContent(World& w, const LevelInfo& level, const std::string& name, GameObject* wreck) {
  GameObject* content = Node(w, nullptr, name);
  for (size_t i = 0; i < level.roboEnemies.size(); ++i) BuildRobotEnemy(w, content, level.roboEnemies[i], static_cast<int>(i), wreck);
  for (size_t i = 0; i < level.flyEnemies.size(); ++i) BuildDrone(w, content, level.flyEnemies[i], static_cast<int>(i), wreck);
  content->SetActive(false);
  return content;
}

std::shared_ptr<AnimationClip> IntroClip(const LevelInfo& level, int number) {
  auto clip = std::make_shared<AnimationClip>("Intro" + std::to_string(number));
  std::vector<Vec3> path = level.introPath;
  const Vec3 spawn = level.spawn.position;
  const Vec3 behind = spawn + math::Euler(0.f, level.spawn.yaw, 0.f) * Vec3(0.f, 7.f, -14.f);
  if (path.empty()) path = {spawn + Vec3(-60.f, 70.f, -60.f)};
  path.push_back(behind);
  const float T = level.introSeconds;
  for (size_t i = 0; i < path.size(); ++i) {
    const float t = path.size() == 1 ? T : T * static_cast<float>(i) / static_cast<float>(path.size() - 1);
    clip->Track("").AddPosition(t, path[i]);
    // Look at the district first, and at the robot on the last stretch.
    const Vec3 focus = i + 1 == path.size() ? spawn + Vec3(0.f, 2.f, 0.f) : level.introLookAt;
    clip->Track("").AddRotation(t, math::LookRotation(focus - path[i]));
  }
  clip->AddEvent(T, "StopLevelCamera");
  clip->setLength(T + 0.05f);
  return clip;
}

}  // namespace

LevelParts BuildLevels(World& w, const LevelData& data) {
  LevelParts out;
  GameObject* wreck = BuildWreck(w);
  GameObject* spawns = Node(w, nullptr, "SpawnPoints");
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const LevelInfo& level = data.levels[i];
    out.contents.push_back(BuildContent(w, level, "Level " + std::to_string(i + 1), wreck));
    out.spawns.push_back(Node(w, spawns, "Spawn " + std::to_string(i + 1), level.spawn.position, {0.f, level.spawn.yaw, 0.f}));
  }
  out.freeMode = BuildContent(w, data.freeMode, "FreeModeLevel", wreck);
  return out;
}

void BuildIntroFlights(GameObject* camera, const LevelData& data) {
  auto* anim = camera->GetComponent<Animator>();
  if (!anim) anim = camera->AddComponent<Animator>();
  anim->AddInteger("Level");
  anim->AddState("Waiting");
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string state = "Intro" + std::to_string(number);
    anim->AddState(state, IntroClip(data.levels[i], number));
    anim->AddTransition("Waiting", state).WhenEquals("Level", number);
  }
}

}  // namespace content
