#include "platform/nav/NavCrowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshImpl.h"

namespace sf {

namespace {

constexpr float kMaxAgentRadius = 2.0f;  // metres; larger agents are treated as this big
constexpr int kMaxCorners = 64;
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct AgentRecord {
  uint32_t generation = 1;
  bool alive = false;
  NavAgentParams params;
  int crowdIndex = -1;  // index in the Detour crowd, -1 while off the mesh
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::quat rotation = glm::identity<glm::quat>();
  bool hasDestination = false;
  glm::vec3 requested{0.0f};    // what the caller asked for
  glm::vec3 destination{0.0f};  // that point moved onto the mesh
  bool destinationOfRequested = false;  // destination is where `requested` lies on this mesh
  bool stopped = false;
  bool braking = false;  // within stopping distance: the crowd lets go, the path is kept
};

NavAgentParams Sanitize(NavAgentParams p) {
  p.radius = std::clamp(std::isfinite(p.radius) ? p.radius : 0.5f, 0.01f, kMaxAgentRadius);
  p.height = std::max(0.01f, std::isfinite(p.height) ? p.height : 2.0f);
  p.speed = std::max(0.0f, std::isfinite(p.speed) ? p.speed : 0.0f);
  p.acceleration = std::max(0.0f, std::isfinite(p.acceleration) ? p.acceleration : 0.0f);
  p.angularSpeed = std::max(0.0f, std::isfinite(p.angularSpeed) ? p.angularSpeed : 0.0f);
  p.stoppingDistance = std::max(0.0f, std::isfinite(p.stoppingDistance) ? p.stoppingDistance : 0.0f);
  return p;
}

float Yaw(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(f.x, f.z);
}

}  // namespace

struct NavCrowdImpl {
  /// The most agents a crowd grows to.
  static constexpr int kMostAgents = 4096;

  NavCrowdImpl(const NavMesh& m, int max) : mesh(m), maxAgents(std::clamp(max, 1, kMostAgents)) {}

  const NavMesh& mesh;
  int maxAgents;
  uint32_t meshVersion = std::numeric_limits<uint32_t>::max();
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  std::vector<AgentRecord> agents;
  std::vector<uint32_t> freeSlots;
  int live = 0;
  bool warnedFull = false;

  AgentRecord* Find(NavAgentHandle h) {
    if (h.id == 0 || h.id > agents.size()) return nullptr;
    AgentRecord& a = agents[h.id - 1];
    return (a.alive && a.generation == h.generation) ? &a : nullptr;
  }

  const dtCrowdAgent* Agent(const AgentRecord& a) const {
    return (crowd && a.crowdIndex >= 0) ? crowd->getAgent(a.crowdIndex) : nullptr;
  }

  static glm::vec3 Reach(const NavAgentParams& p) {
    return glm::vec3(std::max(2.0f, p.radius * 4.0f), std::max(4.0f, p.height * 2.0f),
                     std::max(2.0f, p.radius * 4.0f));
  }

  dtCrowdAgentParams ToDetour(const NavAgentParams& p) const {
    dtCrowdAgentParams d;
    std::memset(&d, 0, sizeof(d));
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = 0;
    d.separationWeight = 2.0f;
    d.queryFilterType = 0;
    return d;
  }

  // Makes the Detour crowd follow the mesh: created when one is built, remade on a rebuild.
  void Sync() {
    if (mesh.Version() == meshVersion) return;
    meshVersion = mesh.Version();
    Remake();
  }

  // A fresh Detour crowd of maxAgents on the current mesh, with every agent put back on it.
  void Remake() {
    crowd.reset();
    for (AgentRecord& a : agents) a.crowdIndex = -1;
    if (!mesh.IsBuilt()) return;
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(maxAgents, kMaxAgentRadius, mesh.Impl().mesh.get())) {
      Debug::LogError("Navigation: could not set up the agents' crowd.");
      crowd.reset();
      return;
    }
    dtObstacleAvoidanceParams avoid;
    std::memcpy(&avoid, crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    crowd->getEditableFilter(0)->setIncludeFlags(kNavWalkFlag);
    for (AgentRecord& a : agents)
      if (a.alive) Attach(a);
  }

  void Attach(AgentRecord& a) {
    if (!crowd || a.crowdIndex >= 0) return;
    glm::vec3 onMesh;
    if (!mesh.Impl().Nearest(a.position, Reach(a.params), &onMesh)) return;
    const dtCrowdAgentParams p = ToDetour(a.params);
    const int idx = crowd->addAgent(&onMesh.x, &p);
    if (idx < 0) {
      // The crowd is full: twice the room, everyone put back where they stand (with their
      // destinations), this one too. Past the ceiling the extra agents stand still.
      if (maxAgents < kMostAgents) {
        maxAgents = std::min(2 * maxAgents, kMostAgents);
        Remake();
        return;
      }
      if (!warnedFull)
        Debug::LogWarning("Navigation: more than " + std::to_string(maxAgents) +
                          " agents; the extra ones stand still.");
      warnedFull = true;
      return;
    }
    a.crowdIndex = idx;
    a.position = onMesh;
    a.velocity = glm::vec3(0.0f);
    a.braking = false;
    if (a.hasDestination && !a.stopped) Request(a, a.requested);
  }

  void Detach(AgentRecord& a) {
    if (crowd && a.crowdIndex >= 0) crowd->removeAgent(a.crowdIndex);
    a.crowdIndex = -1;
  }

  // Sends the agent toward `target`; false when no mesh point is near it.
  bool Request(AgentRecord& a, glm::vec3 target) {
    glm::vec3 onMesh;
    const dtPolyRef ref = mesh.Impl().Nearest(target, Reach(a.params), &onMesh);
    a.destinationOfRequested = ref && target == a.requested;
    if (!ref) return false;
    a.destination = onMesh;
    a.braking = false;
    crowd->requestMoveTarget(a.crowdIndex, ref, &onMesh.x);
    return true;
  }

  std::vector<glm::vec3> Corners(const AgentRecord& a) const {
    std::vector<glm::vec3> out;
    if (!a.hasDestination) return out;
    const dtCrowdAgent* ag = Agent(a);
    if (!ag || ag->corridor.getPathCount() == 0) return out;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    // findCorners only reads, but Detour declares it non-const.
    dtPathCorridor& corridor = const_cast<dtCrowdAgent*>(ag)->corridor;
    const int n = corridor.findCorners(verts, flags, polys, kMaxCorners, mesh.Impl().query.get(),
                                       crowd->getFilter(0));
    for (int i = 0; i < n; ++i) out.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    if (n == kMaxCorners) {
      const float* t = corridor.getTarget();
      out.emplace_back(t[0], t[1], t[2]);
    }
    return out;
  }

  bool Pending(const AgentRecord& a) const {
    if (!a.hasDestination || a.stopped) return false;
    const dtCrowdAgent* ag = Agent(a);
    if (!ag) return true;  // waiting for a mesh under it
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }

  // True when the path left is certainly longer than `length` metres, told without walking it.
  // The path is a line through its corners from the agent's position to its last corner, which
  // is the corridor's target (Detour keeps that inside the corridor's last polygon); so it is no
  // shorter than the straight way there, across the ground. Corners within a centimetre of the
  // corridor's start are dropped, so the agent must be more than that from the target too. The
  // margin covers rounding, in the sum of the legs and where the target sits on a polygon edge.
  bool SurelyFartherThan(const AgentRecord& a, float length) const {
    constexpr float kMargin = 0.02f;  // metres
    const dtCrowdAgent* ag = Agent(a);
    if (!ag || ag->corridor.getPathCount() == 0) return false;
    const float* target = ag->corridor.getTarget();
    const float* start = ag->corridor.getPos();
    const float fromStart = std::hypot(target[0] - start[0], target[2] - start[2]);
    const float fromAgent = std::hypot(target[0] - a.position.x, target[2] - a.position.z);
    return fromStart > 0.01f + kMargin && fromAgent > length + kMargin;
  }

  float Remaining(const AgentRecord& a) const {
    if (!a.hasDestination) return 0.0f;
    if (Pending(a)) return std::numeric_limits<float>::infinity();
    const std::vector<glm::vec3> corners = Corners(a);
    float total = 0.0f;
    glm::vec3 from = a.position;
    for (const glm::vec3& c : corners) {
      total += glm::length(c - from);
      from = c;
    }
    return total;
  }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents)
    : impl_(std::make_unique<NavCrowdImpl>(mesh, maxAgents)) {}

NavCrowd::~NavCrowd() = default;

NavAgentHandle NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  uint32_t slot;
  if (!c.freeSlots.empty()) {
    slot = c.freeSlots.back();
    c.freeSlots.pop_back();
  } else {
    slot = uint32_t(c.agents.size());
    c.agents.emplace_back();
  }
  AgentRecord& a = c.agents[slot];
  const uint32_t generation = a.generation;
  a = AgentRecord{};
  a.generation = generation;
  a.alive = true;
  a.params = Sanitize(params);
  a.position = position;
  c.Attach(a);
  ++c.live;
  return NavAgentHandle{slot + 1, generation};
}

void NavCrowd::RemoveAgent(NavAgentHandle h) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  AgentRecord* a = c.Find(h);
  if (!a) return;
  c.Detach(*a);
  const uint32_t next = a->generation + 1;
  *a = AgentRecord{};
  a->generation = next;
  c.freeSlots.push_back(h.id - 1);
  --c.live;
}

bool NavCrowd::IsValid(NavAgentHandle h) const { return impl_->Find(h) != nullptr; }
int NavCrowd::AgentCount() const { return impl_->live; }

const NavAgentParams& NavCrowd::Params(NavAgentHandle h) const {
  static const NavAgentParams kNone{};
  const AgentRecord* a = impl_->Find(h);
  return a ? a->params : kNone;
}

void NavCrowd::SetParams(NavAgentHandle h, const NavAgentParams& params) {
  impl_->Sync();
  AgentRecord* a = impl_->Find(h);
  if (!a) return;
  a->params = Sanitize(params);
  if (impl_->Agent(*a)) {
    const dtCrowdAgentParams p = impl_->ToDetour(a->params);
    impl_->crowd->updateAgentParameters(a->crowdIndex, &p);
  }
}

bool NavCrowd::SetDestination(NavAgentHandle h, glm::vec3 target) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  AgentRecord* a = c.Find(h);
  if (!a) return false;
  if (!c.Agent(*a)) {
    // Off the mesh for now: the order is carried out once the agent is on one.
    a->requested = target;
    a->hasDestination = true;
    a->stopped = false;
    a->destinationOfRequested = false;
    return false;
  }
  // The order it is carrying out, given again (a patrol gives it every frame): the mesh point
  // for it is known, so the path is kept without looking it up.
  if (a->destinationOfRequested && target == a->requested && a->hasDestination && !a->stopped &&
      c.Agent(*a)->targetState != DT_CROWDAGENT_TARGET_FAILED)
    return true;
  glm::vec3 onMesh;
  if (!c.mesh.Impl().Nearest(target, NavCrowdImpl::Reach(a->params), &onMesh)) return false;
  const dtCrowdAgent* ag = c.Agent(*a);
  const bool same = a->hasDestination && !a->stopped && glm::length(onMesh - a->destination) < 1e-3f &&
                    ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
  a->requested = target;
  a->hasDestination = true;
  a->stopped = false;
  a->destinationOfRequested = same;  // within a millimetre of where this one lies
  if (same) return true;  // the same order again keeps the path it has
  return c.Request(*a, target);
}

glm::vec3 NavCrowd::Destination(NavAgentHandle h) const {
  const AgentRecord* a = impl_->Find(h);
  if (!a || !a->hasDestination) return a ? a->position : glm::vec3(0.0f);
  return impl_->Agent(*a) ? a->destination : a->requested;
}

void NavCrowd::SetStopped(NavAgentHandle h, bool stopped) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  AgentRecord* a = c.Find(h);
  if (!a || a->stopped == stopped) return;
  a->stopped = stopped;
  if (!c.Agent(*a)) return;
  if (stopped) {
    c.crowd->resetMoveTarget(a->crowdIndex);
  } else if (a->hasDestination) {
    c.Request(*a, a->requested);
  }
}

bool NavCrowd::IsStopped(NavAgentHandle h) const {
  const AgentRecord* a = impl_->Find(h);
  return a && a->stopped;
}

void NavCrowd::ResetPath(NavAgentHandle h) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  AgentRecord* a = c.Find(h);
  if (!a) return;
  a->hasDestination = false;
  a->braking = false;
  if (const dtCrowdAgent* ag = c.Agent(*a)) {
    c.crowd->resetMoveTarget(a->crowdIndex);
    dtCrowdAgent* edit = c.crowd->getEditableAgent(a->crowdIndex);
    edit->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
  }
}

bool NavCrowd::HasPath(NavAgentHandle h) const {
  impl_->Sync();
  const AgentRecord* a = impl_->Find(h);
  if (!a || !a->hasDestination || impl_->Pending(*a)) return false;
  const dtCrowdAgent* ag = impl_->Agent(*a);
  return ag && ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->corridor.getPathCount() > 0;
}

bool NavCrowd::PathPending(NavAgentHandle h) const {
  impl_->Sync();
  const AgentRecord* a = impl_->Find(h);
  return a && impl_->Pending(*a);
}

float NavCrowd::RemainingDistance(NavAgentHandle h) const {
  impl_->Sync();
  const AgentRecord* a = impl_->Find(h);
  return a ? impl_->Remaining(*a) : 0.0f;
}

std::vector<glm::vec3> NavCrowd::PathCorners(NavAgentHandle h) const {
  impl_->Sync();
  const AgentRecord* a = impl_->Find(h);
  return a ? impl_->Corners(*a) : std::vector<glm::vec3>{};
}

glm::vec3 NavCrowd::Position(NavAgentHandle h) const {
  const AgentRecord* a = impl_->Find(h);
  return a ? a->position : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::Velocity(NavAgentHandle h) const {
  const AgentRecord* a = impl_->Find(h);
  return a ? a->velocity : glm::vec3(0.0f);
}

glm::quat NavCrowd::Rotation(NavAgentHandle h) const {
  const AgentRecord* a = impl_->Find(h);
  return a ? a->rotation : glm::identity<glm::quat>();
}

void NavCrowd::SetRotation(NavAgentHandle h, glm::quat rotation) {
  if (AgentRecord* a = impl_->Find(h)) a->rotation = glm::angleAxis(Yaw(rotation), kUp);
}

bool NavCrowd::IsOnNavMesh(NavAgentHandle h) const {
  impl_->Sync();
  const AgentRecord* a = impl_->Find(h);
  return a && impl_->Agent(*a) != nullptr;
}

void NavCrowd::Warp(NavAgentHandle h, glm::vec3 position) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  AgentRecord* a = c.Find(h);
  if (!a) return;
  c.Detach(*a);
  a->position = position;
  a->velocity = glm::vec3(0.0f);
  a->hasDestination = false;
  a->braking = false;
  c.Attach(*a);
}

void NavCrowd::Update(float dt) {
  NavCrowdImpl& c = *impl_;
  c.Sync();
  if (!c.crowd || !(dt > 0.0f) || !std::isfinite(dt)) return;

  for (AgentRecord& a : c.agents) {
    if (!a.alive) continue;
    if (a.crowdIndex < 0) {
      c.Attach(a);  // a mesh may have appeared under it
      continue;
    }
    if (!a.hasDestination || a.stopped || c.Pending(a)) continue;
    // Stopping distance: let go of the target once the path left is short enough, and take it
    // up again if the agent gets pushed (or the target moves) well beyond it.
    const float stop = a.params.stoppingDistance;
    // Brake early enough to come to rest at the stopping distance, not past it.
    const float speed = glm::length(a.velocity);
    const float brakeDistance =
        a.params.acceleration > 0.0f
            ? std::max(0.0f, speed * speed / (2.0f * a.params.acceleration) - speed * dt)
            : 0.0f;
    if (!a.braking) {
      // Most agents are far from the end of their path: no need to find its corners to know.
      const float brakeAt = stop + brakeDistance + 1e-3f;
      if (c.SurelyFartherThan(a, brakeAt) || !(c.Remaining(a) <= brakeAt)) continue;
      c.crowd->resetMoveTarget(a.crowdIndex);
      a.braking = true;
    } else if (c.Remaining(a) > stop + std::max(0.1f, a.params.radius * 0.5f)) {
      c.Request(a, a.requested);
    }
  }

  c.crowd->update(dt, nullptr);

  for (AgentRecord& a : c.agents) {
    const dtCrowdAgent* ag = a.alive ? c.Agent(a) : nullptr;
    if (!ag) continue;
    a.position = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    a.velocity = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    const float flatSpeed = std::hypot(a.velocity.x, a.velocity.z);
    if (flatSpeed > 0.05f) {
      const float current = Yaw(a.rotation);
      float delta = std::atan2(a.velocity.x, a.velocity.z) - current;
      delta = std::remainder(delta, 2.0f * glm::pi<float>());
      const float maxTurn = glm::radians(a.params.angularSpeed) * dt;
      a.rotation = glm::angleAxis(current + std::clamp(delta, -maxTurn, maxTurn), kUp);
    }
  }
}

}  // namespace sf
