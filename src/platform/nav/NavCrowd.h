#pragma once
// Agents that walk over a NavMesh: each takes a destination, plans a path, steers along it
// around the others, and stays on the mesh. Everything is stepped by Update(dt), so a run with
// the same inputs is the same run. The mesh must outlive the crowd; when the mesh is rebuilt,
// agents are put back on the new one at their positions and keep their destinations.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sf {

class NavMesh;
struct NavCrowdImpl;

/// Names one agent of a NavCrowd; reads invalid after RemoveAgent (the slot's generation moves).
struct NavAgentHandle {
  uint32_t id = 0;  ///< Slot + 1; 0 is "no agent".
  uint32_t generation = 0;
  bool IsNone() const { return id == 0; }
  friend bool operator==(NavAgentHandle, NavAgentHandle) = default;
};

struct NavAgentParams {
  float radius = 0.5f;          ///< Metres, for keeping apart from other agents.
  float height = 2.0f;          ///< Metres.
  float speed = 3.5f;           ///< Top speed, m/s.
  float acceleration = 8.0f;    ///< m/s², also used to brake.
  float angularSpeed = 120.0f;  ///< Fastest turn toward the walking direction, degrees/s.
  float stoppingDistance = 0.0f;  ///< Brakes when the path left is this short, metres.
};

class NavCrowd {
public:
  /// Room for `maxAgents` agents at first; a full crowd doubles its room when another agent
  /// joins (putting every agent back where it stands), up to 4,096 agents.
  explicit NavCrowd(const NavMesh& mesh, int maxAgents = 256);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// Adds an agent at `position`, moved onto the mesh if the mesh is within a few metres. An
  /// agent with no mesh near it (or no mesh yet) waits where it is until there is one.
  NavAgentHandle AddAgent(glm::vec3 position, const NavAgentParams& params = {});
  void RemoveAgent(NavAgentHandle agent);
  bool IsValid(NavAgentHandle agent) const;
  int AgentCount() const;

  const NavAgentParams& Params(NavAgentHandle agent) const;
  void SetParams(NavAgentHandle agent, const NavAgentParams& params);

  /// Asks the agent to walk to the point of the mesh nearest `target`. Returns false (and keeps
  /// the old order) when no mesh point lies near the target. A new destination also resumes a
  /// stopped agent: the latest order wins.
  bool SetDestination(NavAgentHandle agent, glm::vec3 target);
  glm::vec3 Destination(NavAgentHandle agent) const;  ///< The point on the mesh it heads for.
  /// A stopped agent brakes and holds still but keeps its path; clearing the flag resumes it.
  void SetStopped(NavAgentHandle agent, bool stopped);
  bool IsStopped(NavAgentHandle agent) const;
  /// Drops the destination and the path; the agent brakes and stands.
  void ResetPath(NavAgentHandle agent);
  bool HasPath(NavAgentHandle agent) const;
  bool PathPending(NavAgentHandle agent) const;  ///< A destination is set, its path not yet found.
  /// Length of the path left, metres; 0 with no path.
  float RemainingDistance(NavAgentHandle agent) const;
  std::vector<glm::vec3> PathCorners(NavAgentHandle agent) const;  ///< From the agent onward.

  glm::vec3 Position(NavAgentHandle agent) const;  ///< On the mesh, metres.
  glm::vec3 Velocity(NavAgentHandle agent) const;  ///< m/s.
  glm::quat Rotation(NavAgentHandle agent) const;  ///< Turned about Y toward where it walks.
  void SetRotation(NavAgentHandle agent, glm::quat rotation);
  bool IsOnNavMesh(NavAgentHandle agent) const;
  /// Puts the agent somewhere else at once (onto the mesh if one is near); the path is dropped.
  void Warp(NavAgentHandle agent, glm::vec3 position);

  /// Moves every agent by dt seconds.
  void Update(float dt);

private:
  std::unique_ptr<NavCrowdImpl> impl_;
};

}  // namespace sf
