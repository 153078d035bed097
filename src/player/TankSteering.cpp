/*
 * Turns the input axes into motion for the rigs built on it. TakeController() has to run before
 * the first Steer(), or the drive is skipped. Steer() leaves the frame's input in hori and vert,
 * which steering() reads, so a rig steers before it asks.
 */
#include "player/TankSteering.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

using namespace sf;

void TankSteering::TakeController() {
  controller = gameObject()->GetComponent<CharacterController>();
  if (!controller) ReportMissing("CharacterController");
}

void TankSteering::ReportMissing(const char* what) const {
  Debug::LogError("Player rig '" + gameObject()->path() + "' has no " + what +
                  "; add one to the rig (the steps that need it are skipped until then).");
}

void TankSteering::Steer(bool gravity) {
  hori = Input::GetAxis("Horizontal");
  Transform* t = transform();
  t->Rotate(Vec3(0.f, hori * Time::deltaTime() * rotateSpeed, 0.f));
  const Vec3 forward = t->TransformDirection(math::kForward);
  vert = runSpeed * Input::GetAxis("Vertical");
  // hori and vert are already set here, so steering() also answers for a rig without a controller.
  if (!controller) return;
  // SimpleMove is given a speed, Move a distance for this frame, hence the deltaTime factor only
  // in the second.
  if (gravity) controller->SimpleMove(forward * vert);
  else controller->Move(forward * (vert * Time::deltaTime()));
}

bool TankSteering::RaiseOrLowerHeld() { return Input::GetKey(KeyCode::I) || Input::GetKey(KeyCode::M); }

void TankSteering::RaiseOrLowerByKeys() {
  Transform* t = transform();
  if (Input::GetKey(KeyCode::I)) {
    t->setPosition(t->position() + math::kUp * (Time::deltaTime() * kRaiseSpeed));
  } else if (Input::GetKey(KeyCode::M)) {
    t->setPosition(t->position() - math::kUp * (Time::deltaTime() * kRaiseSpeed));
  }
}
