#pragma once
// A player at the keyboard and mouse in the gameplay scene, as an input source: the bot and the
// scenario tests play with it. It reads only what the screen shows a player (where the enemies
// are, what the robot's camera looks at, whether an enemy is in plain sight, the HUD's hit marker)
// and answers with input alone: "Horizontal" and "Vertical" to walk, "Mouse X" and "Mouse Y" to
// look, "Fire1" to shoot. It never moves, turns, aims or damages anything itself.
//
// Its plan, each frame: take the nearest enemy; walk the streets toward it (along its street once
// on it, on to the point beside it when it hovers over a block out of sight) until the enemy is in
// sight and near, keeping enough ground under a drone high up to look up at it; then stand, turn
// the view onto it (leading a moving one a little) and hold the trigger while the crosshair is on
// it. Firing a while without a hit marker, it goes nearer for a few seconds.
#include <cmath>
#include <string>

#include "level/CombatHud.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace sf::app {

class AimingPlayer : public InputSource {
public:
  /// Streets run every `streetPitch` units in x and z through the origin (the city's grid); the
  /// player stands and shoots once an enemy in sight is nearer than `fightDistance` units.
  AimingPlayer(World& world, GameObject* robot, Transform* camera, float fightDistance = 32.f, float streetPitch = 60.f)
      : world_(world), robot_(robot), camera_(camera), fight_(fightDistance), pitch_(streetPitch) {}

  /// This frame's input: axes and the trigger, from what the player sees before the frame.
  void Poll(InputFrame& frame) override {
    out_ = &frame;
    Step();
    out_ = nullptr;
  }
  GameObject* target() const { return target_.get(); }
  /// Frames the trigger was held so far.
  int firingFrames() const { return firingFrames_; }

private:
  void Step() {
    GameObject* target = robot_ && camera_ ? NearestEnemy() : nullptr;
    if (target != target_.get()) lastAim_ = Vec3(0.f), beside_ = false;
    target_ = target;
    if (!target) {
      Release();
      return;
    }
    const Vec3 aim = AimPoint(target);
    const Vec3 p = robot_->transform()->position();
    const float dist = glm::distance(p, aim);
    const bool inSight = InSight(target, aim) && !Misses();
    // A drone high up is out of the view's reach from below it: the player keeps some ground
    // between them, enough to look up at it, and fights it from the ground's distance.
    const float height = aim.y - (p.y + kEyeHeight);
    const float ground = glm::length(Vec3(aim.x - p.x, 0.f, aim.z - p.z));
    const float standOff = height > kHighUp ? height * kStandOffPerHeight : 0.f;
    const float range = standOff > 0.f ? standOff + fight_ * 0.5f : fight_;
    if (inSight && ground < standOff) {
      Walk(p + math::Normalized(Vec3(p.x - aim.x, 0.f, p.z - aim.z)) * 10.f);
      Look(aim, false);
      Fire(false);
      return;
    }
    // Held up (a ramp, a parked car) with the enemy in plain sight, the player shoots from there.
    if (!inSight || ((standOff > 0.f ? ground : dist) > range && stuck_ < 2)) {
      const Vec3 enemy = target->transform()->position();
      Vec3 to = StreetWaypoint(enemy);
      // At the crossing nearest an enemy over a block and still no sight of it: on along this
      // street to the point beside it, until it shows.
      if (inSight) beside_ = false;
      else if (!beside_ && Flat(to - p) < 2.f) beside_ = true, besideAt_ = Beside(enemy);
      if (beside_) to = besideAt_;
      Walk(to);
      Look(aim, false);
      Fire(false);
      return;
    }
    SetAxis("Horizontal", 0.f);
    SetAxis("Vertical", 0.f);
    Fire(Look(aim, true));
  }
  // Lets go of every axis and the trigger.
  void Release() {
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) SetAxis(axis, 0.f);
    Fire(false);
  }
  // An axis at rest is simply not reported, as a stick at rest reports nothing.
  void SetAxis(const char* name, float value) {
    if (value != 0.f) out_->axes[name] = value;
  }
  static constexpr float kDegreesPerMouseUnit = 4.f;  // the robot camera's look speed per frame
  static constexpr float kOnTarget = 2.5f;       // degrees off the aim point the trigger is pulled
  static constexpr float kShotSpeed = 90.f;      // units/s, to lead a moving enemy
  static constexpr int kMissFrames = 150;        // frames of firing without a hit before going nearer
  static constexpr int kCloseInFrames = 180;     // frames spent going nearer
  static constexpr float kEyeHeight = 2.5f;      // units from the robot's feet to its view
  static constexpr float kHighUp = 6.f;          // units above the view from which a drone is "high"
  static constexpr float kStandOffPerHeight = 1.f;  // ground units kept per unit of a drone's height (the view tilts up to 50 degrees)

  GameObject* NearestEnemy() const {
    GameObject* best = nullptr;
    float bestD = 1e9f;
    for (const char* tag : {"RoboEnemy", "FlyEnemy"})
      for (GameObject* e : world_.FindGameObjectsWithTag(tag)) {
        const float d = glm::distance(e->transform()->position(), robot_->transform()->position());
        if (d < bestD) {
          bestD = d;
          best = e;
        }
      }
    return best;
  }
  // The middle of the enemy's body, a little ahead of where it moves.
  Vec3 AimPoint(GameObject* e) {
    const Collider* c = e->GetComponent<Collider>();
    const Vec3 centre = e->transform()->position() + e->transform()->rotation() * (c ? c->center : Vec3(0.f));
    const Vec3 velocity = lastAim_ == Vec3(0.f) ? Vec3(0.f) : (centre - lastAim_) * 60.f;
    lastAim_ = centre;
    const float flight = glm::distance(camera_->position(), centre) / kShotSpeed;
    return centre + velocity * flight;
  }
  // Whether the enemy is in plain sight: the lines from the robot's head and from the view (the
  // line the crosshair, and so the shots, follow) both reach it.
  bool InSight(GameObject* e, const Vec3& aim) const {
    return Clear(e, robot_->transform()->position() + Vec3(0.f, kEyeHeight, 0.f), aim) && Clear(e, camera_->position(), aim);
  }
  bool Clear(GameObject* e, const Vec3& from, const Vec3& to) const {
    RaycastHit hit;
    if (!Physics::Linecast(from, to, hit, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) return true;
    const GameObject* h = hit.collider ? hit.collider->gameObject() : nullptr;
    return h && (h->transform()->IsChildOf(e->transform()) || h->transform()->IsChildOf(robot_->transform()));
  }
  // The HUD's hit marker has not shown for a while of firing: something the player cannot make
  // out is in the way, so they go nearer for a few seconds before trying again.
  bool Misses() {
    const int hits = CombatHud::Instance ? CombatHud::Instance->enemyHits() : 0;
    if (hits != hitsSeen_ || !firedLastFrame_) {
      if (hits != hitsSeen_) missFrames_ = 0;
      hitsSeen_ = hits;
    } else if (++missFrames_ > kMissFrames) {
      missFrames_ = 0;
      closeIn_ = kCloseInFrames;
    }
    if (closeIn_ > 0) --closeIn_;
    return closeIn_ > 0;
  }

  static float Flat(const Vec3& v) { return glm::length(Vec3(v.x, 0.f, v.z)); }
  // The point of the robot's street level with the enemy, along the street that runs nearer it.
  Vec3 Beside(const Vec3& enemy) const {
    const Vec3 p = robot_->transform()->position();
    const float sx = Line(p.x), sz = Line(p.z);
    const bool onNorthSouth = std::abs(p.x - sx) < 7.f, onEastWest = std::abs(p.z - sz) < 7.f;
    const bool northSouth = onNorthSouth && (!onEastWest || std::abs(enemy.x - sx) < std::abs(enemy.z - sz));
    return northSouth ? Vec3(sx, 0.f, enemy.z) : Vec3(enemy.x, 0.f, sz);
  }
  float Line(float v) const { return std::round(v / pitch_) * pitch_; }
  // Along the streets: straight at the enemy on the robot's own street; else along the street the
  // robot is on to the crossing in line with the enemy, then along the enemy's street.
  Vec3 StreetWaypoint(const Vec3& enemy) const {
    const Vec3 p = robot_->transform()->position();
    const float cx = Line(enemy.x), cz = Line(enemy.z);
    const float sx = Line(p.x), sz = Line(p.z);
    const bool onNorthSouth = std::abs(p.x - sx) < 7.f, onEastWest = std::abs(p.z - sz) < 7.f;
    if ((onNorthSouth && std::abs(enemy.x - sx) < 8.f) || (onEastWest && std::abs(enemy.z - sz) < 8.f)) return enemy;
    if (onNorthSouth && onEastWest) return sx != cx ? Vec3(cx, 0.f, sz) : Vec3(sx, 0.f, cz);
    if (onEastWest) return Vec3(cx, 0.f, sz);
    if (onNorthSouth) return Vec3(sx, 0.f, cz);
    return Vec3(sx, 0.f, sz);
  }
  // Walks toward `to` relative to the view, as the stick would; a walk that gets nowhere for a
  // second (a parked car, a ramp in the way) steps aside for a while, twice to one side, then
  // twice to the other.
  void Walk(const Vec3& to) {
    const Vec3 p = robot_->transform()->position();
    if (++walkFrames_ % 60 == 0) {
      if (glm::distance(p, lastSpot_) < 1.f) {
        ++stuck_;
        sidestep_ = 75;
        if (stuck_ % 2 == 0) side_ = -side_;
      } else if (sidestep_ == 0) {
        stuck_ = 0;
      }
      lastSpot_ = p;
    }
    Vec3 d = to - p;
    d.y = 0.f;
    if (sidestep_ > 0) {
      --sidestep_;
      d = math::Normalized(d);
      d = Vec3(d.z, 0.f, -d.x) * side_ + d * 0.2f;  // mostly sideways, a little on
    }
    if (glm::length(d) < 0.5f) {
      SetAxis("Horizontal", 0.f);
      SetAxis("Vertical", 0.f);
      return;
    }
    d = glm::normalize(d);
    Vec3 f = camera_->forward();
    f.y = 0.f;
    f = math::Normalized(f);
    const Vec3 r(f.z, 0.f, -f.x);
    float v = glm::dot(d, f), h = glm::dot(d, r);
    const float m = std::max(std::abs(v), std::abs(h));
    SetAxis("Vertical", v / m);
    SetAxis("Horizontal", h / m);
  }
  // Turns the view toward `at` with the mouse; returns whether the crosshair is on it.
  bool Look(const Vec3& at, bool standing) {
    const Vec3 f = camera_->forward();
    const Vec3 d = glm::normalize(at - camera_->position());
    Vec3 ff(f.x, 0.f, f.z), dd(d.x, 0.f, d.z);
    ff = math::Normalized(ff);
    dd = math::Normalized(dd);
    const Vec3 right(ff.z, 0.f, -ff.x);
    const float yawErr = std::atan2(glm::dot(dd, right), glm::dot(dd, ff)) * math::kRad2Deg;
    // Pitch down is positive, as the camera counts it.
    const float pitchErr = (std::asin(math::Clamp(-d.y, -1.f, 1.f)) - std::asin(math::Clamp(-f.y, -1.f, 1.f))) * math::kRad2Deg;
    auto mouse = [](float degrees) { return math::Clamp(degrees / kDegreesPerMouseUnit, -1.f, 1.f); };
    SetAxis("Mouse X", standing ? mouse(yawErr) : 0.f);
    SetAxis("Mouse Y", -mouse(pitchErr));
    return std::abs(yawErr) < kOnTarget && std::abs(pitchErr) < kOnTarget;
  }
  void Fire(bool on) {
    firedLastFrame_ = on;
    if (on) out_->buttons.insert("Fire1");
    firingFrames_ += on;
  }

  InputFrame* out_ = nullptr;  // the frame being filled, during Poll
  World& world_;
  Ref<GameObject> robot_;
  Ref<Transform> camera_;
  float fight_;
  float pitch_;
  Ref<GameObject> target_;
  Vec3 lastAim_{0.f};
  int firingFrames_ = 0;
  bool firedLastFrame_ = false;
  bool beside_ = false;  // walking to besideAt_, the street point beside an enemy out of sight
  Vec3 besideAt_{0.f};
  int hitsSeen_ = 0;   // hit markers the HUD has shown
  int missFrames_ = 0; // frames fired since the last hit marker
  int closeIn_ = 0;    // frames left of going nearer after a run of misses
  int walkFrames_ = 0;
  Vec3 lastSpot_{0.f};
  int sidestep_ = 0;
  int stuck_ = 0;  // seconds in a row the walk got nowhere
  float side_ = 1.f;
};

}  // namespace sf::app
