#include "platform/kits/FlightModel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kits/WeaponController.h"
#include "platform/physics/Rigidbody.h"

namespace sf {
namespace {

// Rotations about world axes by degrees; positive turns follow the left-handed, Y-up world:
// about up, +Z swings toward +X (a right turn); about right, +Z dips toward -Y (nose down);
// about forward, +X rises toward +Y (right wing up).
Quat About(float degrees, const Vec3& axis) { return math::AngleAxis(degrees, axis); }

float Settle(float rate, float dt) { return rate > 0.f ? 1.f - std::exp(-rate * dt) : 0.f; }

}  // namespace

void FlightModel::AxisControl(const Vec2& axis) {
  pending_.axis += axis;
  ++pending_.axisCount;
}

void FlightModel::TurnControl(float turn) {
  pending_.turn += turn;
  ++pending_.turnCount;
}

void FlightModel::SpeedUp(float delta) {
  pending_.speed += delta;
  ++pending_.speedCount;
}

void FlightModel::Awake() {
  if (!weaponController) weaponController = gameObject()->GetComponentInChildren<WeaponController>(true);
  if (Rigidbody* rb = gameObject()->GetComponent<Rigidbody>()) rb->useGravity = false;
}

void FlightModel::OnEnable() {
  // A car that appears (a copy from its template) starts at its speed along where it points.
  velocity_ = transform()->forward() * speed;
  bank_ = 0.f;
}

void FlightModel::Update() {
  const FlightCommands c = pending_;
  pending_ = FlightCommands{};
  const float dt = Time::deltaTime();
  if (dt <= 0.f) return;  // frozen: the commands of a paused frame are dropped
  last_ = c;

  if (simpleControl) TurnSimple(c, dt);
  else TurnFree(c, dt);

  speed = math::Clamp(speed + math::Clamp(c.speed, -1.f, 1.f) * acceleration * dt, minSpeed, maxSpeed);

  Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  if (rb && rb->isKinematic) rb = nullptr;
  const Vec3 heading = transform()->forward() * speed;
  if (directVelocity) {
    velocity_ = heading;
  } else {
    if (rb) velocity_ = rb->velocity();  // what the physics made of it (a wall stops the car)
    velocity_ = math::Lerp(velocity_, heading, Settle(velocityResponse, dt));
  }

  Vec3 pos = transform()->position();
  if (pos.y >= maxAltitude && velocity_.y > 0.f) velocity_.y = 0.f;
  if (rb) {
    rb->useGravity = false;
    rb->setVelocity(velocity_);
    rb->setAngularVelocity(Vec3(0.f));  // the flight model alone turns the car
    if (pos.y > maxAltitude) transform()->setPosition(Vec3(pos.x, maxAltitude, pos.z));
  } else {
    pos += velocity_ * dt;
    if (pos.y > maxAltitude) pos.y = maxAltitude;
    transform()->setPosition(pos);
  }
}

void FlightModel::TurnFree(const FlightCommands& c, float dt) {
  Transform* t = transform();
  const Quat rot = t->rotation();
  const Vec3 fwd = rot * math::kForward;
  const Vec3 right = rot * math::kRight;
  const float rollIn = math::Clamp(c.axis.x, -1.f, 1.f);
  const float pitchIn = math::Clamp(c.axis.y, -1.f, 1.f);
  const float turnIn = math::Clamp(c.turn, -1.f, 1.f);
  const float bankSin = math::Clamp(-right.y, -1.f, 1.f);  // > 0 with the right wing down

  float roll = -rollIn * rollRate * dt;  // right bank is a turn about forward by a negative angle
  if (std::abs(rollIn) < 0.01f) roll += math::kRad2Deg * std::asin(bankSin) * Settle(autoLevelRate, dt);
  const float pitch = -pitchIn * pitchRate * dt;  // nose up is a negative turn about right
  const float yaw = (turnIn * yawRate + bankSin * bankTurnRate) * dt;

  Quat next = About(yaw, math::kUp) * About(pitch, right) * About(roll, fwd) * rot;
  t->setRotation(glm::normalize(next));
}

void FlightModel::TurnSimple(const FlightCommands& c, float dt) {
  Transform* t = transform();
  const Vec3 fwd = t->forward();
  float yaw = math::kRad2Deg * std::atan2(fwd.x, fwd.z);
  float pitch = math::kRad2Deg * std::asin(math::Clamp(fwd.y, -1.f, 1.f));  // nose up positive
  const float turnIn = math::Clamp(c.turn, -1.f, 1.f);
  yaw += turnIn * yawRate * dt;
  pitch = math::Clamp(pitch + math::Clamp(c.axis.y, -1.f, 1.f) * pitchRate * dt, -maxPitch, maxPitch);
  bank_ = math::Lerp(bank_, turnIn * maxBank, Settle(3.f, dt));
  // Euler x is nose-down positive and z rolls the right wing up, hence the signs.
  t->setRotation(math::Euler(-pitch, yaw, -bank_));
}

}  // namespace sf
