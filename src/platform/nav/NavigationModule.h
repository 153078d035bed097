#pragma once
// The scene's navigation: one navmesh built from the scene's static colliders and the crowd of
// NavMeshAgents walking on it. The mesh is built when an agent first needs one after a scene
// load (so content switched on at level start is in it), or when asked with RequestBuild/Build.
// Agents move at the physics rate, so a paused game (time scale 0) holds them still.
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace sf {

class NavMeshAgent;

class NavigationModule : public WorldModule {
public:
  explicit NavigationModule(World& world);
  ~NavigationModule() override;

  /// The module of `world` (made on first use); nullptr for no world.
  static NavigationModule* Of(World* world);

  /// Agent size and walkable limits the mesh is built for.
  NavMeshBuildSettings buildSettings;

  /// Builds the navmesh now from the active static colliders: solid, not under a rigid body, not
  /// part of an agent, never moved. Returns false (with a log line) when nothing walkable is found.
  bool Build();
  /// Builds again before the next agent needs the mesh (after content was switched on or off).
  void RequestBuild() { buildWanted_ = true; }
  /// Builds if a build is due.
  void EnsureBuilt();

  NavMesh& mesh() { return mesh_; }
  /// The cache key of the geometry and settings the mesh was last built (or loaded) from: a
  /// function of the level's static solids alone; 0 before the first build.
  uint64_t geometryKey() const { return geometryKey_; }
  NavCrowd& crowd() { return crowd_; }

  // WorldModule
  void FixedStep(float dt) override;
  void OnSceneUnloading() override;
  void OnSceneLoaded() override { buildWanted_ = true; }

  // Used by NavMeshAgent.
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);

private:
  World& world_;
  NavMesh mesh_;
  NavCrowd crowd_;
  std::vector<NavMeshAgent*> agents_;
  bool buildWanted_ = true;
  uint64_t geometryKey_ = 0;
};

}  // namespace sf
