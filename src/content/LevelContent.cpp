/*
 * Turns parsed level data into scene objects and camera animation. BuildLevels makes an inactive
 * content object per level with its enemies beneath it, plus a spawn node at the same index of the
 * other vector; the free mode gets a content object but no spawn node. BuildIntroFlights works
 * separately from the same data and gives the camera an animator state per level. Names and the
 * "Level" parameter count from one, while the vectors count from zero.
 */
#include "content/LevelContent.h"

#include <memory>
#include <string>

#include "content/EnemyPrefabs.h"
#include "content/SceneParts.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace sf;

namespace content {

namespace {

/// The enemies of one level's data: robot spots become foot robots (every fourth an enemy
/// vehicle), fly spots flying enemies circling their posts, all under `parent`.
void BuildEnemies(EnemyPrefabs& prefabs, GameObject* parent, const LevelInfo& level) {
  // The index decides kind, patrol style and name, so reordering the spots in the data changes
  // which enemies appear: spots 1, 3 and 5 wander, 0, 2 and 4 do not.
  for (size_t i = 0; i < level.roboEnemies.size(); ++i) {
    const EnemySpot& e = level.roboEnemies[i];
    EnemyPlacement at;
    at.position = e.position;
    at.hp = e.hp;
    at.patrol = e.patrol;
    at.randomPatrol = i % 2 == 1;  // half of them wander between their points, pausing
    GameObject* enemy = prefabs.Enemy(EnemyPrefabs::KindOfRobotSpot(static_cast<int>(i)), at, parent);
    enemy->setName("RoboEnemy " + std::to_string(i));
  }
  for (size_t i = 0; i < level.flyEnemies.size(); ++i) {
    const EnemySpot& e = level.flyEnemies[i];
    EnemyPlacement at;
    at.position = e.position;
    at.hp = e.hp;
    at.patrol = e.patrol;
    at.circleRadius = e.radius;
    GameObject* enemy = prefabs.Enemy(EnemyKind::Flyer, at, parent);
    enemy->setName("FlyEnemy " + std::to_string(i));
  }
}

GameObject* BuildContent(World& w, EnemyPrefabs& prefabs, const LevelInfo& level, const std::string& name) {
  GameObject* content = Node(w, nullptr, name);
  BuildEnemies(prefabs, content, level);
  content->SetActive(false);
  return content;
}

std::shared_ptr<AnimationClip> IntroClip(const LevelInfo& level, int number) {
  auto clip = std::make_shared<AnimationClip>("Intro" + std::to_string(number));
  std::vector<Vec3> path = level.introPath;
  const Vec3 spawn = level.spawn.position;
  // The offset is turned by the spawn's yaw so the flight ends behind the robot: a spawn at (0, 0,
  // -150) with yaw 0 gives (0, 7, -164).
  const Vec3 behind = spawn + math::Euler(0.f, level.spawn.yaw, 0.f) * Vec3(0.f, 7.f, -14.f);
  // Without a path the flight still needs a start, so it begins high up and off to one side of the
  // spawn.
  if (path.empty()) path = {spawn + Vec3(-60.f, 70.f, -60.f)};
  path.push_back(behind);
  const float T = level.introSeconds;
  for (size_t i = 0; i < path.size(); ++i) {
    // Keys are spread evenly in time, whatever the distances: three points in 6 seconds get keys
    // at 0, 3 and 6.
    const float t = path.size() == 1 ? T : T * static_cast<float>(i) / static_cast<float>(path.size() - 1);
    clip->Track("").AddPosition(t, path[i]);
    // Look at the district first, and at the robot on the last stretch.
    const Vec3 focus = i + 1 == path.size() ? spawn + Vec3(0.f, 2.f, 0.f) : level.introLookAt;
    clip->Track("").AddRotation(t, math::LookRotation(focus - path[i]));
  }
  clip->AddEvent(T, "StopLevelCamera");
  // The clip runs slightly past T so that the event lies inside it, not on its very end.
  clip->setLength(T + 0.05f);
  return clip;
}

}  // namespace

LevelParts BuildLevels(World& w, const LevelData& data) {
  LevelParts out;
  EnemyPrefabs prefabs(w);
  prefabs.DebugOverlay();
  GameObject* spawns = Node(w, nullptr, "SpawnPoints");
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const LevelInfo& level = data.levels[i];
    out.contents.push_back(BuildContent(w, prefabs, level, "Level " + std::to_string(i + 1)));
    out.spawns.push_back(Node(w, spawns, "Spawn " + std::to_string(i + 1), level.spawn.position, {0.f, level.spawn.yaw, 0.f}));
  }
  out.freeMode = BuildContent(w, prefabs, data.freeMode, "FreeModeLevel");
  // The free mode cannot be won, so it also gets a battle area raining girders near its start.
  const LevelInfo& free = data.freeMode;
  // Forty units ahead of the spawn: from (0, 0, -30) with yaw 0 that is (0, 0, 10). As a child of
  // the free mode's content it belongs to that mode alone.
  prefabs.GirderDrop(free.spawn.position + math::Euler(0.f, free.spawn.yaw, 0.f) * Vec3(0.f, 0.f, 40.f), out.freeMode);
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
    // The number must match the one in the state's name: data index 0 plays "Intro1" when "Level"
    // is 1.
    anim->AddTransition("Waiting", state).WhenEquals("Level", number);
  }
}

}  // namespace content
