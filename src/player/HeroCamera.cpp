/*
 * Places a camera around a hero from a yaw, a pitch and an eased distance that persist between
 * frames. LateUpdate reads the input, chooses the state, then runs that state's placement. Both
 * placements build the rotation from the stored angles before TiltPitch changes them, and the next
 * frame clamps the result. When following, distance passes from desDist (zoom) through finalDist
 * (wall limit) to curDist (eased), and curDist places the camera.
 */
#include "player/HeroCamera.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kits/HeroController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace sf;

namespace {

// Kept as strings so that reading the axes allocates nothing per frame.
const std::string kMouseX = "Mouse X";
const std::string kMouseY = "Mouse Y";
const std::string kScroll = "Mouse ScrollWheel";
const std::string kHorizontal = "Horizontal";
const std::string kVertical = "Vertical";

// Depth first, this transform before its children; the last one named "head" wins.
void FindHead(Transform* t, Transform*& found) {
  if (t->gameObject()->name() == "head") found = t;
  for (Transform* c : t->children()) FindHead(c, found);
}

// Normalised lerp the short way round.
Quat Nlerp(const Quat& a, Quat b, float t) {
  t = math::Clamp01(t);
  // A quaternion and its negation are the same rotation; flipping b on a negative dot product
  // keeps the blend from going the long way round.
  if (glm::dot(a, b) < 0.f) b = -b;
  return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                             a.z + (b.z - a.z) * t));
}

}  // namespace

float HeroCamera::ClampAngle(float angle, float min, float max) {
  // At most one turn is added or removed: 400 becomes 40, but 800 becomes 440 and a max of 60 then
  // cuts it to 60.
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return math::Clamp(angle, min, max);
}

void HeroCamera::Start() {
  hero = transform();
  hCtrl = gameObject()->GetComponent<HeroController>();
  if (cam) {
    camera_ = cam->gameObject()->GetComponent<Camera>();
    // Yaw from the camera's heading, pitch from its tilt (taken in (-180, 180] so that a camera
    // tilted up starts tilted up rather than clamped to the lowest pitch).
    const Vec3 e = cam->eulerAngles();
    xAngl = e.y;
    yAngl = math::WrapAngle180(e.x);
  } else {
    Debug::LogError("HeroCamera on '" + gameObject()->path() +
                    "' has no camera object (cam); set it in the scene, the robot camera stays put until then.");
  }
  // All three start equal, so the camera does not begin by easing away from the field defaults.
  curDist = desDist = finalDist = heroDistance;
  if (!headBone) {
    Transform* found = nullptr;
    FindHead(transform(), found);
    headBone = found;
    if (!found)
      Debug::LogWarning("HeroCamera on '" + gameObject()->path() +
                        "': no transform named \"head\"; first person looks from the head point instead.");
  }
}

void HeroCamera::Update() {
  rotateX = Input::GetAxis(kMouseX);
  if (Input::GetAxis(kHorizontal) != 0.f || Input::GetAxis(kVertical) != 0.f) return;
  if (Rotatetarget) Rotatetarget->Rotate(math::kUp, rotateX * roateSpeed * Time::deltaTime(), Space::Self);
}

void HeroCamera::LateUpdate() {
  if (!cam) return;
  ReadInput();
  ChooseState();
  switch (camState) {
    case CameraState::FirstPerson: FirstPerson(); break;
    case CameraState::ThirdPerson: Follow(false); break;
    case CameraState::Orbit: Follow(true); break;
  }
}

void HeroCamera::ReadInput() {
  camInput.doFPS = Input::GetKeyDown(KeyCode::Alpha1);
  camInput.do3rdP = Input::GetKeyDown(KeyCode::Alpha2);
  camInput.doOrbit = Input::GetKeyDown(KeyCode::Alpha3);
  camInput.doLShift = Input::GetKey(KeyCode::LeftShift);
  camInput.mX = Input::GetAxis(kMouseX);
  camInput.mY = Input::GetAxis(kMouseY);
  camInput.mSW = Input::GetAxis(kScroll);
}

void HeroCamera::ChooseState() {
  if (camInput.doFPS) {
    SetFov(kFirstPersonFov);
    camState = CameraState::FirstPerson;
  } else if (camInput.doOrbit) {
    // Orbit is tested before third person, so it wins when keys 2 and 3 go down in the same frame.
    SetFov(kFollowFov);
    camState = CameraState::Orbit;
  } else if (camInput.do3rdP) {
    SetFov(kFollowFov);
    camState = CameraState::ThirdPerson;
  } else if (useIdleOrbit) {
    IdleOrbit();
  }
}

void HeroCamera::SetFov(float fov) {
  if (camera_) camera_->fieldOfView = fov;
}

void HeroCamera::IdleOrbit() {
  if (!hCtrl) return;
  const bool idle = hCtrl->horizontalInput() == 0.f && hCtrl->verticalInput() == 0.f;
  // This applies from whatever state is current, so a view requested by key while the hero stands
  // gives way to orbit on the next frame.
  if (idle) {
    hCtrl->canTurn = false;
    camState = CameraState::Orbit;
  } else if (camState == CameraState::Orbit) {
    const Quat towardCamera = math::Euler(0.f, cam->eulerAngles().y, 0.f);
    // Runs for a single frame per walk-off, because the state changes just below. At 60 frames per
    // second the weight is 15 / 60 = 0.25, so the hero turns about a quarter of the way.
    hero->setRotation(Nlerp(hero->rotation(), towardCamera, Time::deltaTime() * kHeroTurnRate));
    hCtrl->canTurn = true;
    camState = CameraState::ThirdPerson;
  }
}

// A positive scroll moves nearer: at distance 5 with zoomRate 200, a scroll of 0.1 over 0.02 s
// takes off 0.1 * 0.02 * 200 * 5 = 2 and leaves 3.
void HeroCamera::Zoom() {
  // The zoom speed grows with the distance, so a wheel notch feels the same near and far.
  desDist -= camInput.mSW * Time::deltaTime() * static_cast<float>(zoomRate) * std::fabs(desDist);
  // Also restores the range after first person, which leaves desDist at fpsCamDist: -0.15 comes
  // back as minDistance.
  desDist = math::Clamp(desDist, minDistance, maxDistance);
  finalDist = desDist;
}

void HeroCamera::Follow(bool orbit) {
  const float dt = Time::deltaTime();
  // Must precede the cast: it sets the desDist used for the wanted spot and resets finalDist to
  // the unblocked distance.
  Zoom();
  // The orbit step is not scaled by dt: with xSpeed 200, one unit of input turns 200 * 0.02 = 4
  // degrees.
  if (orbit) xAngl += camInput.mX * xSpeed * kLookStep;
  else xAngl = math::LerpAngle(cam->eulerAngles().y, hero->eulerAngles().y, rotationDampening * dt);
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY), static_cast<float>(maxAngleY));

  const Quat r = math::Euler(yAngl, xAngl, 0.f);
  // Negative because it is subtracted below: a heroHeight of 2 gives about -1.67, which raises the
  // camera by 1.67 units.
  const Vec3 height(0.f, -heroHeight / 1.2f, 0.f);
  const Vec3 heroPos = hero->position();
  const Vec3 wanted = heroPos - (r * math::kForward * desDist + height);
  const Vec3 head = heroPos + Vec3(0.f, heroHeight, 0.f);
  // Third person aims the cast a unit lower and a unit further along the world's forward axis.
  const Vec3 castEnd = orbit ? wanted : wanted - math::kUp + math::kForward;

  RaycastHit hit;
  if (Physics::Linecast(head, castEnd, hit, collisionLayers, QueryTriggerInteraction::Ignore)) {
    finalDist = glm::distance(head, hit.point) - offsetFromWall;
    // In at once, out gently.
    if (finalDist > curDist) curDist = math::Lerp(curDist, finalDist, dt * zoomDampening);
    else curDist = finalDist;
  } else {
    // Zoom has just set finalDist to desDist, so with nothing in the way the camera eases to the
    // zoomed distance.
    curDist = math::Lerp(curDist, finalDist, dt * zoomDampening);
  }
  const Vec3 position = heroPos - (r * math::kForward * curDist + height);

  TiltPitch(camInput.doLShift);
  cam->setRotation(r);
  cam->setPosition(position);
}

void HeroCamera::FirstPerson() {
  xAngl = hero->eulerAngles().y;
  // With the default limits this allows about -33.3 to 54.5 degrees, a narrower range than when
  // following.
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY) / 1.5f, static_cast<float>(maxAngleY) / 1.1f);
  // curDist is left alone, so a later follow state resumes from the distance it last used.
  desDist = fpsCamDist;
  const Quat r = math::Euler(yAngl, xAngl, 0.f);
  const Vec3 anchor = headBone ? headBone->position() : hero->position() + Vec3(0.f, heroHeight, 0.f);
  // Last frame's camera axes: the camera settles onto the head over a frame.
  const Vec3 position = anchor - cam->forward() * desDist + cam->up() * (heroHeight / 4.f);
  TiltPitch(false);
  cam->setRotation(r);
  cam->setPosition(position);
}

void HeroCamera::TiltPitch(bool frozen) {
  if (frozen) return;
  // With ySpeed 200, one unit is 4 degrees. A smaller angle looks further up, hence the minus sign
  // when the axis is not inverted.
  const float step = Input::GetAxis(kMouseY) * ySpeed * kLookStep;
  yAngl += invertMouseY ? step : -step;
}
