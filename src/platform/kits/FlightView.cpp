/*
 * Places a camera relative to a target late in each frame, either rigidly or easing behind its
 * heading. Enabling, a new target and a view switch all set snap_, which makes the next placement
 * jump; it stays set until a frame has both a target and a valid view.
 */
#include "platform/kits/FlightView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace sf {

void FlightView::OnEnable() { snap_ = true; }

void FlightView::SetTarget(GameObject* obj) {
  target = obj;
  snap_ = true;
}

void FlightView::SwitchCamera() {
  const int n = static_cast<int>(views.size());
  // With three views the index runs 0, 1, 2, 0; an index out of range also goes back to 0.
  currentView = (n == 0 || currentView < 0 || currentView + 1 >= n) ? 0 : currentView + 1;
  snap_ = true;  // a cut, not a sweep
}

const FlightViewPoint* FlightView::view() const {
  if (currentView < 0 || currentView >= static_cast<int>(views.size())) return nullptr;
  return &views[static_cast<size_t>(currentView)];
}

void FlightView::LateUpdate() {
  const GameObject* car = target.get();
  const FlightViewPoint* v = view();
  if (!car || !v) return;
  const Transform* t = car->transform();
  Transform* self = transform();
  if (v->fieldOfView > 0.f)
    if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = v->fieldOfView;

  if (v->fixed) {
    self->setPosition(t->TransformPoint(v->offset));
    const Vec3 look = t->TransformPoint(v->lookAt) - self->position();
    self->setRotation(math::LookRotation(look, t->up()));
    snap_ = false;
    return;
  }
  // Heading-only frame: the car's yaw, no pitch or roll.
  const Vec3 f = t->forward();
  const float yaw = math::kRad2Deg * std::atan2(f.x, f.z);
  const Quat frame = math::Euler(0.f, yaw, 0.f);
  const Vec3 want = t->position() + frame * v->offset;
  const float dt = Time::deltaTime();
  if (snap_ || v->followRate <= 0.f) {
    self->setPosition(want);
    snap_ = false;
  } else if (dt > 0.f) {
    // The exponential makes the easing independent of frame rate: rate 5 and dt 0.02 close about
    // 9.5% of the gap.
    self->setPosition(math::Lerp(self->position(), want, 1.f - std::exp(-v->followRate * dt)));
  }
  self->LookAt(t->position() + frame * v->lookAt);
}

}  // namespace sf
