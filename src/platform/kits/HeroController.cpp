/*
 * Walks a character by two input axes, relative to the camera. Each Update reads the axes, builds
 * a ground direction from the view, moves the CharacterController, turns the body toward the walk
 * and passes the result to the Animator. The move comes before Animate, which reads the
 * controller's velocity and grounded state.
 */
#include "platform/kits/HeroController.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace sf {
namespace {

// A view direction flattened onto the ground; zero when it points straight up or down.
Vec3 Flat(const Vec3& v) { return math::Normalized(Vec3(v.x, 0.f, v.z)); }

}  // namespace

void HeroController::Awake() {
  if (!animator) animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void HeroController::OnDisable() {
  h_ = v_ = 0.f;
  move_ = Vec3(0.f);
}

void HeroController::Update() {
  CharacterController* cc = gameObject()->GetComponent<CharacterController>();
  if (!cc) {
    if (!warned_)
      Debug::LogWarning("HeroController on '" + name() + "' needs a CharacterController on the same object to walk.");
    warned_ = true;
    return;
  }
  auto read = [&](const std::string& axis) {
    const float a = math::Clamp(Input::GetAxis(axis), -1.f, 1.f);
    // Values past the dead zone are not rescaled: with a zone of 0.2, 0.19 reads as 0 and 0.21
    // stays 0.21.
    return std::abs(a) < inputDeadZone ? 0.f : a;
  };
  h_ = read(horizontalAxis);
  v_ = read(verticalAxis);

  // The camera's view, flattened: up on the stick walks the way the camera looks.
  const Transform* view = cameraTransform.get();
  if (!view) {
    if (const Camera* cam = Camera::main()) view = cam->transform();
  }
  if (!view) view = transform();
  Vec3 forward = Flat(view->forward());
  if (forward == Vec3(0.f)) forward = Flat(view->up());  // looking straight down: its up is ahead
  const Vec3 right(forward.z, 0.f, -forward.x);          // left-handed, Y up: forward turned 90 degrees

  Vec3 wish = forward * v_ + right * h_;
  const float amount = glm::length(wish);
  // Only longer wishes are shortened: a full diagonal of (1, 1) has length 1.41 and would walk
  // faster than straight ahead, while a half-pressed stick keeps its half speed.
  if (amount > 1.f) wish /= amount;
  move_ = amount > 0.f ? wish / amount : Vec3(0.f);

  cc->SimpleMove(wish * moveSpeed);

  const float dt = Time::deltaTime();
  // Without input there is no direction to face, so the hero keeps its last rotation.
  if (canTurn && amount > 0.f && dt > 0.f) {
    const Quat want = math::LookRotation(move_, math::kUp);
    // The walk changes direction at once; the body follows by at most turnSpeed * dt a frame.
    transform()->setRotation(math::RotateTowards(transform()->rotation(), want, turnSpeed * dt));
  }
  Animate(cc);
}

void HeroController::Animate(const CharacterController* cc) {
  Animator* a = animator.get();
  if (!a) return;
  const Vec3 v = cc->velocity();
  const float groundSpeed = std::sqrt(v.x * v.x + v.z * v.z);
  // Parameters are set only where the animator has them, so one with just some of these names
  // works too. Speed leaves out vertical motion, so falling doesn't count as walking.
  if (a->HasParameter("Speed")) a->SetFloat("Speed", groundSpeed);
  if (a->HasParameter("Walk")) a->SetBool("Walk", isMoving());
  if (a->HasParameter("Grounded")) a->SetBool("Grounded", cc->isGrounded());
  if (a->HasParameter("Horizontal")) a->SetFloat("Horizontal", h_);
  if (a->HasParameter("Vertical")) a->SetFloat("Vertical", v_);
}

}  // namespace sf
