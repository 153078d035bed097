#include "app/bot/FlyingPlayer.h"

#include <algorithm>
#include <cmath>

#include "level/CombatHud.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace sf::app {
namespace {

constexpr float kRatePerUnit = 60.f;   // degrees/s the nose turns or pitches at a full mouse axis
constexpr float kThrottleRate = 20.f;  // units/s² the car speeds up or slows at a full "Vertical"
constexpr float kTopSpeed = 55.f;      // units/s flown between fights
constexpr float kBraking = 14.f;       // units/s² planned for slowing down (under the car's own)
constexpr float kMaxPitch = 55.f;      // degrees the nose is pointed up or down at most (the car stops at 60)
constexpr float kFireRange = 140.f;    // units: farther, the shots fall short or miss a moving enemy
constexpr float kShotSpeed = 140.f;    // units/s, to lead a moving enemy
constexpr float kAreaHalfSize = 250.f; // units from the middle of the city the car keeps within
constexpr float kCarHalfWidth = 2.5f;  // units
constexpr float kOutOfReach = 70.f;    // units from an enemy beyond which it does not see the player
constexpr float kGain = 0.6f;          // fraction of an error put right in one frame
constexpr int kMissFrames = 120;       // frames of firing without a hit marker before a new point is sought
constexpr int kElsewhereFrames = 240;  // frames then spent on the way to it, holding fire
constexpr float kElsewhereRadius = 25.f;  // units it lies at least from where the shots missed
constexpr int kReplanFrames = 360;     // frames after which the point is chosen again on the way
constexpr int kBlindFrames = 45;       // frames at the point without sight before another is sought

float Flat(const Vec3& v) { return glm::length(Vec3(v.x, 0.f, v.z)); }
float YawOf(const Vec3& v) { return math::kRad2Deg * std::atan2(v.x, v.z); }
float PitchOf(const Vec3& v) {
  const float l = glm::length(v);
  return l > 0.f ? math::kRad2Deg * std::asin(math::Clamp(v.y / l, -1.f, 1.f)) : 0.f;
}
float Wrap(float degrees) {
  while (degrees > 180.f) degrees -= 360.f;
  while (degrees < -180.f) degrees += 360.f;
  return degrees;
}
// The half size, in units, of what a shot has to meet on an enemy.
float HalfSize(const GameObject* enemy) { return enemy->CompareTag("FlyEnemy") ? 0.9f : 0.45f; }

}  // namespace

FlyingPlayer::FlyingPlayer(World& world, GameObject* car, Transform* view, int ownLayer)
    : world_(world), car_(car), view_(view), sky_(ownLayer) {}

void FlyingPlayer::Poll(InputFrame& frame) {
  out_ = &frame;
  Step();
  out_ = nullptr;
}

void FlyingPlayer::SetAxis(const char* name, float value) {
  if (value != 0.f) out_->axes[name] = value;
}

void FlyingPlayer::Step() {
  ++frame_;
  const float dt = Time::deltaTime();
  if (!car_ || !view_ || !car_->activeInHierarchy() || dt <= 0.f) return;
  const Vec3 p = car_->transform()->position();
  if (positionKnown_) speed_ = glm::mix(speed_, glm::distance(p, lastPosition_) / dt, 0.5f);
  lastPosition_ = p;
  positionKnown_ = true;
  KeepCockpitView();

  GameObject* target = ChooseTarget();
  if (!target) {
    Steer(YawOf(car_->transform()->forward()), 0.f, 0.f, dt);
    return;
  }
  const Vec3 aim = AimPoint(target, dt);
  if (elsewhere_ > 0) --elsewhere_;
  if (elsewhere_ == 0 && CanShoot(target, aim)) {
    blindFrames_ = 0;
    // Brake with the nose on the enemy: the car comes to rest along the open line to it.
    SetAxis("Vertical", -math::Clamp(speed_ / (kThrottleRate * dt) * 0.5f, 0.f, 1.f));
    const float dist = glm::distance(view_->position(), aim);
    const bool on = Point(aim, math::kRad2Deg * std::atan2(HalfSize(target), dist), dt);
    if (on) out_->buttons.insert("Fire1");
    // A run of shots without a hit marker: something the eye misses is in the way, or the enemy
    // keeps stepping aside; the player tries from another point of the sky.
    const int hits = CombatHud::Instance ? CombatHud::Instance->enemyHits() : 0;
    if (hits != hitsSeen_) {
      hitsSeen_ = hits;
      missFrames_ = 0;
    } else if (on && ++missFrames_ > kMissFrames) {
      missFrames_ = 0;
      missedFrom_ = car_->transform()->position();
      elsewhere_ = kElsewhereFrames;
      planned_ = false;
    }
    return;
  }
  Travel(dt);
}

GameObject* FlyingPlayer::ChooseTarget() {
  if (target_ && target_->activeInHierarchy()) return target_.get();
  const Vec3 p = car_->transform()->position();
  GameObject* best = nullptr;
  float bestD = 1e9f;
  for (const char* tag : {"RoboEnemy", "FlyEnemy"})
    for (GameObject* e : world_.FindGameObjectsWithTag(tag)) {
      const float d = glm::distance(e->transform()->position(), p);
      if (d < bestD) bestD = d, best = e;
    }
  if (best != target_.get()) targetKnown_ = false, planned_ = false;
  target_ = best;
  return best;
}

Vec3 FlyingPlayer::AimPoint(GameObject* enemy, float dt) {
  const Collider* c = enemy->GetComponent<Collider>();
  const Vec3 centre = enemy->transform()->position() + enemy->transform()->rotation() * (c ? c->center : Vec3(0.f));
  if (targetKnown_) targetVelocity_ = glm::mix(targetVelocity_, (centre - targetSeen_) / dt, 0.15f);
  else targetVelocity_ = Vec3(0.f);
  targetSeen_ = centre;
  targetKnown_ = true;
  const float flight = glm::distance(view_->position(), centre) / kShotSpeed;
  return centre + targetVelocity_ * flight;
}

bool FlyingPlayer::CanShoot(GameObject* enemy, const Vec3& aim) const {
  const Vec3 eye = view_->position();
  const Vec3 to = aim - eye;
  const float dist = glm::length(to);
  if (dist > kFireRange || std::abs(PitchOf(to)) > kMaxPitch) return false;
  // Too fast to stop short of it along the line: fly on and come back slower.
  if (dist - speed_ * speed_ / (2.f * kBraking) < 20.f && speed_ > 12.f) return false;
  const Vec3 side = car_->transform()->right() * 1.5f;
  return sky_.Open(eye, aim, enemy) && sky_.Open(eye + side, aim, enemy) && sky_.Open(eye - side, aim, enemy);
}

void FlyingPlayer::Travel(float dt) {
  const Vec3 p = car_->transform()->position();
  if (planned_ && (++planAge_ > kReplanFrames || glm::distance(targetSeen_, plannedFor_) > 20.f)) planned_ = false;
  if (!planned_) {
    const float avoid = elsewhere_ > 0 ? kElsewhereRadius : 0.f;
    if (!sky_.Vantage(p, targetSeen_, target_.get(), kMaxPitch - 5.f, kAreaHalfSize, vantage_, missedFrom_, avoid)) {
      // Nowhere in sight of it: a drone passing through a building, which stops there while it
      // has the player in its reach. Out of that reach it flies on, and shows again.
      const Vec3 away = math::Normalized(Vec3(p.x - targetSeen_.x, 0.f, p.z - targetSeen_.z));
      vantage_ = targetSeen_ + (away == Vec3(0.f) ? Vec3(1.f, 0.f, 0.f) : away) * kOutOfReach + Vec3(0.f, 30.f, 0.f);
      vantage_.x = math::Clamp(vantage_.x, -kAreaHalfSize, kAreaHalfSize);
      vantage_.z = math::Clamp(vantage_.z, -kAreaHalfSize, kAreaHalfSize);
    }
    cruise_ = std::max(vantage_.y, sky_.Ceiling(p, vantage_, kCarHalfWidth + 1.f) + 10.f);
    plannedFor_ = targetSeen_;
    planAge_ = 0;
    blindFrames_ = 0;
    planned_ = true;
  }
  const float left = glm::distance(p, vantage_);
  if (left < 4.f && ++blindFrames_ > kBlindFrames) planned_ = false;

  // Straight there when the way is open, else up to the roofs' height first, and over them.
  Vec3 to = vantage_;
  bool climbInPlace = false;
  if (!sky_.Passable(p, vantage_, kCarHalfWidth)) {
    const Vec3 over(vantage_.x, cruise_, vantage_.z);
    if (p.y < cruise_ - 3.f && !sky_.Passable(p, over, kCarHalfWidth)) climbInPlace = true;
    to = over;
  }
  to = CoinOnTheWay(to);
  const Vec3 d = to - p;
  const Vec3 fwd = car_->transform()->forward();
  float yaw = Flat(d) > 3.f ? YawOf(d) : YawOf(fwd);
  float pitch = math::Clamp(PitchOf(d), -kMaxPitch, kMaxPitch);
  const float remaining = to == vantage_ ? left : left + 20.f;
  float speed = std::min(kTopSpeed, std::sqrt(2.f * kBraking * remaining));
  if (std::abs(Wrap(yaw - YawOf(fwd))) > 40.f) speed = std::min(speed, 10.f);
  // Between walls, below the roofs: up along the street before turning.
  const Vec3 ahead = p + math::Normalized(Vec3(fwd.x, 0.f, fwd.z)) * (speed_ + 10.f);
  if (climbInPlace || !sky_.Passable(p, ahead, kCarHalfWidth)) {
    if (climbInPlace) yaw = YawOf(fwd);
    pitch = kMaxPitch;
    speed = std::min(speed, 14.f);
  }
  Steer(yaw, pitch, speed, dt);
}

Vec3 FlyingPlayer::CoinOnTheWay(const Vec3& to) const {
  const Vec3 p = car_->transform()->position();
  const float straight = glm::distance(p, to);
  Vec3 best = to;
  float bestDetour = 3.f;  // units: a tenth of a second; a coin farther off the line costs time
  for (GameObject* coin : world_.FindGameObjectsWithTag("PickPoint")) {
    const Vec3 c = coin->transform()->position();
    const float toCoin = glm::distance(p, c);
    if (toCoin < 2.f || toCoin > 40.f || toCoin > straight) continue;
    const float detour = toCoin + glm::distance(c, to) - straight;
    if (detour < bestDetour && sky_.Passable(p, c, kCarHalfWidth)) bestDetour = detour, best = c;
  }
  return best;
}

void FlyingPlayer::Steer(float yaw, float pitch, float speed, float dt) {
  const Vec3 fwd = car_->transform()->forward();
  const float perFrame = kRatePerUnit * dt;
  SetAxis("Mouse X", math::Clamp(kGain * Wrap(yaw - YawOf(fwd)) / perFrame, -1.f, 1.f));
  SetAxis("Mouse Y", math::Clamp(kGain * (pitch - PitchOf(fwd)) / perFrame, -1.f, 1.f));
  SetAxis("Vertical", math::Clamp((speed - speed_) / (kThrottleRate * dt) * 0.5f, -1.f, 1.f));
}

bool FlyingPlayer::Point(const Vec3& at, float tolerance, float dt) {
  const Vec3 f = view_->forward();
  const Vec3 d = at - view_->position();
  const float yawErr = Wrap(YawOf(d) - YawOf(f)), pitchErr = PitchOf(d) - PitchOf(f);
  const float perFrame = kRatePerUnit * dt;
  SetAxis("Mouse X", math::Clamp(kGain * yawErr / perFrame, -1.f, 1.f));
  SetAxis("Mouse Y", math::Clamp(kGain * pitchErr / perFrame, -1.f, 1.f));
  // The yaw error counts for less the steeper the line: near straight down it is a small miss.
  const float yawMiss = yawErr * std::cos(PitchOf(d) * math::kDeg2Rad);
  return std::abs(yawMiss) < std::max(tolerance, 0.2f) && std::abs(pitchErr) < std::max(tolerance, 0.2f);
}

void FlyingPlayer::KeepCockpitView() {
  // The chase views look past the car along its heading only; the cockpit looks where the nose
  // points, so its crosshair can be put on an enemy below or above. C goes to the next view.
  const Transform* t = car_->transform();
  const bool cockpit = glm::distance(view_->position(), t->position()) < 2.5f && glm::dot(view_->forward(), t->forward()) > 0.999f;
  if (!cockpit && frame_ - viewPressed_ > 20) {
    out_->keys.insert(KeyCode::C);
    viewPressed_ = frame_;
  }
}

}  // namespace sf::app
