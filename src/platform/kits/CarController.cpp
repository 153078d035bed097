/*
 * Turns driver input into forces on a Rigidbody and draws the wheels to match. Update stores the
 * pedals and steering, rights a flipped car and poses the drawn wheels; FixedUpdate reads that
 * stored input and does the driving. It goes over the wheels twice: the first pass finds the
 * ground and pushes the springs, the second adds tyre forces, which need the compressions and the
 * count of driven wheels from the first. Compression and spin stay in each wheel between steps,
 * for damping and drawing.
 */
#include "platform/kits/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace sf {
namespace {

// The first thing below a wheel mount that is not part of the car itself.
bool CastBelow(const Transform* car, Vec3 from, const Vec3& down, float length, RaycastHit& hit) {
  float travelled = 0.f;
  for (int i = 0; i < 4 && length > 0.f; ++i) {
    if (!Physics::Raycast(from, down, hit, length, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore))
      return false;
    // Each cast starts further down, so the distance already travelled is added back: own part at
    // 0.1, next start at 0.11, ground 0.4 below that gives 0.51 from the mount.
    if (!hit.collider || !hit.collider->transform()->IsChildOf(car)) {
      hit.distance += travelled;
      return true;
    }
    const float step = hit.distance + 0.01f;  // go on past the car's own part
    from += down * step;
    length -= step;
    travelled += step;
  }
  return false;
}

float Sign(float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); }

// A force that takes `speed` toward 0 at `decel`, but no further than 0 within one step.
float Opposing(float speed, float decel, float mass, float dt) {
  // With mass 300, decel 16 and dt 0.02 the brake gives 4800; at speed 0.1 the second term is
  // 1500, just enough to stop. Without that cap the force would overshoot and shake a standing car
  // back and forth.
  return -Sign(speed) * std::min(decel * mass, std::abs(speed) * mass / dt);
}

}  // namespace

Rigidbody* CarController::Body() {
  Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  if ((!rb || rb->isKinematic) && !warned_) {
    Debug::LogWarning("CarController on '" + name() + "' needs a non-kinematic Rigidbody on the same object to drive.");
    warned_ = true;
  }
  return rb && !rb->isKinematic ? rb : nullptr;
}

int CarController::groundedWheels() const {
  return static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [](const CarWheel& w) { return w.grounded; }));
}

void CarController::SetInput(float throttle, float steer, bool handbrake) {
  throttle_ = math::Clamp(throttle, -1.f, 1.f);
  steerInput_ = math::Clamp(steer, -1.f, 1.f);
  handbrake_ = handbrake;
}

void CarController::RightItself() {
  const float yaw = transform()->eulerAngles().y;
  transform()->setPosition(transform()->position() + Vec3(0.f, 1.5f, 0.f));
  transform()->setRotation(math::Euler(0.f, yaw, 0.f));
  if (Rigidbody* rb = gameObject()->GetComponent<Rigidbody>()) {
    rb->setVelocity(Vec3(0.f));
    rb->setAngularVelocity(Vec3(0.f));
  }
  flippedFor_ = 0.f;
}

void CarController::Update() {
  if (useInput) {
    auto held = [](const std::string& b) { return !b.empty() && Input::GetButton(b) ? 1.f : 0.f; };
    // The sums may pass 1, as with stick and pedal together; SetInput clamps them. Opposite
    // buttons held together cancel out.
    SetInput(Input::GetAxis(throttleAxis) + held(throttleButton) - held(brakeButton),
             Input::GetAxis(steerAxis) + held(rightButton) - held(leftButton), held(handbrakeButton) > 0.f);
    if (Input::GetKeyDown(resetKey)) RightItself();
  }
  // On its side or roof: up points sideways or down.
  if (transform()->up().y < 0.3f) {
    flippedFor_ += Time::deltaTime();
    if (flippedFor_ >= flipRecoverySeconds) RightItself();
  } else {
    flippedFor_ = 0.f;
  }
  PlaceVisuals();
}

void CarController::FixedUpdate() {
  Rigidbody* rb = Body();
  if (!rb) return;
  const float dt = Time::fixedDeltaTime();
  // Both are divisors below: dt in the damping and tyre forces, the wheel count in share.
  if (dt <= 0.f || wheels.empty()) return;
  const Transform* t = transform();
  const Vec3 up = t->up();
  const Vec3 fwd = t->forward();
  const Vec3 v = rb->velocity();
  const Vec3 w = rb->angularVelocity();
  const Vec3 com = rb->position();
  const float mass = rb->mass;
  const float share = mass / static_cast<float>(wheels.size());  // each wheel's part of the car
  forwardSpeed_ = glm::dot(v, fwd);

  steer_ = math::MoveTowards(steer_, steerInput_, steerResponse * dt);
  // At half of topSpeed, with 30 degrees of lock and highSpeedSteer 0.35, full steering gives 30 *
  // 0.675 = 20.25 degrees.
  const float atSpeed = math::Clamp01(std::abs(forwardSpeed_) / std::max(topSpeed, 0.1f));
  steerAngle_ = steer_ * maxSteerAngle * math::Lerp(1.f, highSpeedSteer, atSpeed);

  // Which way the engine pushes, or whether it brakes: throttle against the motion brakes first.
  enum class Pedal { Coast, Drive, Brake } pedal = Pedal::Coast;
  // The 0.5 margin lets a nearly stopped car go straight to driving the other way instead of
  // waiting in Brake for an exact zero.
  if (throttle_ > 0.f) pedal = forwardSpeed_ < -0.5f ? Pedal::Brake : Pedal::Drive;
  if (throttle_ < 0.f) pedal = forwardSpeed_ > 0.5f ? Pedal::Brake : Pedal::Drive;
  const bool overLimit = throttle_ > 0.f ? forwardSpeed_ >= topSpeed : forwardSpeed_ <= -reverseSpeed;
  int drivenOnGround = 0;

  const float reach = suspensionLength + wheelRadius;
  for (CarWheel& wh : wheels) {
    const Vec3 mount = t->TransformPoint(wh.localPosition);
    RaycastHit hit;
    // Last step's compression, kept before it is overwritten: the damper works on the difference.
    // It is 0 for a wheel that was in the air.
    const float before = wh.compression;
    wh.grounded = CastBelow(t, mount, -up, reach, hit);
    wh.compression = wh.grounded ? math::Clamp(reach - hit.distance, 0.f, suspensionLength) : 0.f;
    if (!wh.grounded) continue;
    if (wh.drives) ++drivenOnGround;
    const float k = suspensionStiffness * share;
    const float c = suspensionDamping * share;
    // With share 300 and dt 0.02, going from 0.05 to 0.1 gives 3000 of spring plus 7500 of
    // damping. Springing back from 0.1 to 0.05 gives 1500 - 7500, held at 0 so that a wheel can't
    // pull the car down.
    const float load = std::max(0.f, k * wh.compression + c * (wh.compression - before) / dt);
    rb->AddForceAtPosition(up * load, mount);
  }

  for (CarWheel& wh : wheels) {
    if (!wh.grounded) continue;
    const Vec3 mount = t->TransformPoint(wh.localPosition);
    const float load = std::max(0.f, suspensionStiffness * share * wh.compression);
    const float limit = grip * std::max(load, 0.f);
    const Vec3 wf = wh.steers ? math::AngleAxis(steerAngle_, up) * fwd : fwd;
    const Vec3 wr = glm::cross(up, wf);
    // Velocity of the car at this mount, turning included, so front and rear wheels slide
    // differently in a spin.
    const Vec3 vp = v + glm::cross(w, mount - com);
    const float side = glm::dot(vp, wr);
    const float along = glm::dot(vp, wf);

    // Sideways: cancel the slide within the step, as far as the tyre holds.
    const float lateral = math::Clamp(-side * share / dt, -limit, limit);
    float longitudinal = 0.f;
    if (handbrake_ || pedal == Pedal::Brake) {
      longitudinal = Opposing(along, brakeDeceleration, share, dt);
    } else if (pedal == Pedal::Drive) {
      // The engine's push is split among the driven wheels on the ground, so its total stays the
      // same when one lifts, until grip limits the rest.
      if (wh.drives && !overLimit && drivenOnGround > 0)
        longitudinal = throttle_ * acceleration * mass / static_cast<float>(drivenOnGround);
    } else {
      longitudinal = Opposing(along, coastDeceleration, share, dt);
    }
    longitudinal = math::Clamp(longitudinal, -limit, limit);
    rb->AddForceAtPosition(wr * lateral + wf * longitudinal, mount);
    // Rolling angle from ground speed: 7 units/s on a 0.35 radius is 20 rad/s, about 23 degrees in
    // 0.02 s. A wheel in the air is skipped above and keeps its angle.
    wh.spin = math::WrapAngle360(wh.spin + along / std::max(wheelRadius, 0.01f) * dt * math::kRad2Deg);
  }
}

void CarController::PlaceVisuals() {
  const Transform* t = transform();
  const Vec3 up = t->up();
  for (const CarWheel& wh : wheels) {
    Transform* vis = wh.visual.get();
    if (!vis) continue;
    // Puts the wheel's centre one radius above the ground: hit at 0.6, reach 0.7, compression 0.1,
    // drop 0.25. In the air the wheel hangs at full travel.
    const float drop = wh.grounded ? suspensionLength - wh.compression : suspensionLength;
    vis->setPosition(t->TransformPoint(wh.localPosition) - up * drop);
    const float steer = wh.steers ? steerAngle_ : 0.f;
    // Order matters: steering turns the axle first, then spin rolls the wheel about that steered
    // axle.
    vis->setRotation(t->rotation() * math::Euler(0.f, steer, 0.f) * math::Euler(wh.spin, 0.f, 0.f));
  }
}

}  // namespace sf
