/*
 * Places a chase camera behind and above a car once per LateUpdate. FindCar picks the car, a line
 * test shortens the distance at walls, and the camera then jumps or eases to the result and looks
 * at the car.
 */
#include "platform/kits/CarCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace sf {

void CarCamera::OnEnable() { snap_ = true; }

Transform* CarCamera::FindCar() {
  // An assigned target wins even while its object is inactive; only the car found by search is
  // checked for that.
  if (Transform* t = target.get()) return t;
  Transform* cur = chased_.get();
  if (cur && cur->gameObject()->activeInHierarchy()) return cur;
  const CarController* car = gameObject()->world()->FindObjectOfType<CarController>();
  chased_ = car ? car->transform() : nullptr;
  if (car) snap_ = true;  // a new car: no sweep across the city to it
  return chased_.get();
}

void CarCamera::LateUpdate() {
  Transform* car = FindCar();
  if (!car) return;
  const Vec3 carPos = car->position();
  Vec3 back = car->forward();
  // Dropping the vertical part keeps the camera level behind a pitching car.
  back.y = 0.f;
  back = math::Normalized(back);
  if (back == Vec3(0.f)) back = math::kForward;
  const Vec3 look = carPos + Vec3(0.f, lookHeight, 0.f);
  Vec3 want = carPos - back * distance + Vec3(0.f, height, 0.f);

  // A wall between the car and the camera's place: come in front of it.
  RaycastHit hit;
  // The car's own colliders are ignored, or they would pull the camera in.
  if (Physics::Linecast(look, want, hit, wallMask, QueryTriggerInteraction::Ignore) && hit.collider &&
      !hit.collider->transform()->IsChildOf(car->root())) {
    want = hit.point + math::Normalized(look - want) * wallOffset;
  }

  Transform* self = transform();
  const float dt = Time::deltaTime();
  if (snap_) {
    self->setPosition(want);
    snap_ = false;
  } else if (dt > 0.f) {
    // The exponential makes easing independent of frame rate: rate 6 at dt 1/60 closes about 9.5%
    // of the gap.
    self->setPosition(math::Lerp(self->position(), want, 1.f - std::exp(-followRate * dt)));
  }
  self->LookAt(look);
}

}  // namespace sf
