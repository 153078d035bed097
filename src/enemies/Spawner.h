#pragma once
// Keeps a level topped up with copies of one template: while fewer active objects than
// `enemyCount` carry the template's tag, it drops a copy from 20 units above a random spot of
// the square of half-width `radian` around itself, at most once every `timeSpawnMax` frames
// (10 when that is 0 or less), and stretches each copy to a random length.
//
// The frame counter runs on frames, not time, and keeps counting while the cap is reached, so a
// copy follows in the very next frame once the count drops and enough frames have passed.
// The marker object it sits on is invisible in play: its mesh renderer is switched off at start.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Spawner : public sf::BehaviourOf<Spawner> {
public:
  // --- tuning (set by the scene builder) ---
  /// The template that is copied; its tag is the tag that is counted.
  sf::Ref<sf::Transform> Objectman;
  /// Frames between two spawns; 0 or less means 10.
  int timeSpawnMax = 0;
  /// Cap: copies are made only while fewer active objects than this carry the tag.
  float enemyCount = 0.f;
  /// Half-width of the square, centred on the spawner, in which copies are placed (units).
  int radian = 0;

  /// Height above the spawner at which copies appear, units.
  static constexpr float kDropHeight = 20.f;
  /// Frame limit used when timeSpawnMax is 0 or less.
  static constexpr int kDefaultFrames = 10;

  /// Frames counted since the last spawn.
  float timeSpawn() const { return timeSpawn_; }

  void Start() override;
  void Update() override;

private:
  float timeSpawn_ = 0.f;
  bool reportedNoTemplate_ = false;
};
