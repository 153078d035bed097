/*
 * Corrects the position of the form in play late in the frame. LateUpdate asks FormInPlay for the
 * form, puts a fallen one back first, then holds one that is past the edge, and only then measures
 * the distance for the notice. The position is read afresh for each of these tests, so each works
 * on what the step before it left.
 */
#include "level/PlayArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace sf;

namespace {

std::string VecText(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}

GameObject* ActiveOrNull(GameObject* o) { return o && o->activeInHierarchy() ? o : nullptr; }

}  // namespace

GameObject* PlayArea::FormInPlay() {
  MyGameManager* gm = MyGameManager::Instance.get();
  if (!gm) return nullptr;
  switch (MyGameManager::CurPlayerType) {
    case 1: {
      // The chosen player counts from 1 and the list from 0; a choice of 0 gives -1 and ends in
      // nullptr.
      const int i = gm->chosenPlayer() - 1;
      if (i < 0 || i >= static_cast<int>(gm->TrasformerPlayers.size())) return nullptr;
      return ActiveOrNull(gm->TrasformerPlayers[static_cast<size_t>(i)].get());
    }
    case 2: return ActiveOrNull(gm->CarRunning.get());
    case 3: return ActiveOrNull(gm->CarFlying.get());
    default: return nullptr;
  }
}

float PlayArea::DistanceInside(const Vec3& p) const {
  // The axis with the larger offset decides: at 270 along x and 100 along z from the centre, 300 -
  // 270 leaves 30, which is under the default warnDistance of 40.
  return halfSize - std::max(std::fabs(p.x - centre.x), std::fabs(p.z - centre.z));
}

Vec3 PlayArea::Clamped(const Vec3& p) const {
  return {std::clamp(p.x, centre.x - halfSize, centre.x + halfSize), p.y,
          std::clamp(p.z, centre.z - halfSize, centre.z + halfSize)};
}

void PlayArea::LateUpdate() {
  GameObject* form = FormInPlay();
  if (!form) {
    ShowNotice(false);
    return;
  }
  const bool flyer = MyGameManager::CurPlayerType == 3;
  if (form->transform()->position().y < floorY) PutBack(form, flyer);
  if (DistanceInside(form->transform()->position()) < 0.f) {
    if (flyer) KeepFlyerIn(form);
    else StopAtEdge(form);
  }
  ShowNotice(DistanceInside(form->transform()->position()) < warnDistance);
}

void PlayArea::KeepFlyerIn(GameObject* flyer) {
  Transform* t = flyer->transform();
  // Comes first so that the bearing to the centre is taken from the held position.
  StopAtEdge(flyer);
  // Swing the heading round toward the middle, about the world's up so pitch and roll stay.
  const Vec3 p = t->position();
  const Vec3 f = t->forward();
  const float heading = math::kRad2Deg * std::atan2(f.x, f.z);
  const float home = math::kRad2Deg * std::atan2(centre.x - p.x, centre.z - p.z);
  // Wrapping picks the short way round: home 170 and heading -170 differ by 340, which becomes
  // -20.
  const float delta = math::WrapAngle180(home - heading);
  // Capped at the remaining angle, so the turn ends on the bearing instead of swinging past it.
  const float step = std::min(std::fabs(delta), turnRate * Time::deltaTime());
  if (step > 0.f) t->setRotation(glm::normalize(math::AngleAxis(delta < 0.f ? -step : step, math::kUp) * t->rotation()));
}

void PlayArea::StopAtEdge(GameObject* form) {
  Transform* t = form->transform();
  const Vec3 p = t->position();
  const Vec3 inside = Clamped(p);
  t->setPosition(inside);
  if (Rigidbody* rb = form->GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
    // Nothing of the motion that carried it over the edge is left to carry it out again.
    Vec3 v = rb->velocity();
    // The overshoot is zero on an axis still inside, so motion along the edge survives; 2 past the
    // edge with speed -5 gives -10, so motion back inward is kept too.
    if ((p.x - inside.x) * v.x > 0.f) v.x = 0.f;
    if ((p.z - inside.z) * v.z > 0.f) v.z = 0.f;
    rb->setVelocity(v);
  }
}

void PlayArea::PutBack(GameObject* form, bool flyer) {
  Transform* t = form->transform();
  const Vec3 fell = t->position();
  Vec3 road = Clamped(Vec3(fell.x, 0.f, fell.z));
  float best = std::numeric_limits<float>::max();
  for (const Vec3& r : roadPoints) {
    const float d = (r.x - fell.x) * (r.x - fell.x) + (r.z - fell.z) * (r.z - fell.z);
    // Squared ground distance is enough to rank the points; of two equally near, the first is
    // kept.
    if (d < best) {
      best = d;
      road = r;
    }
  }
  const Vec3 at = road + Vec3(0.f, flyer ? flyerPutBackHeight : putBackHeight, 0.f);
  const Vec3 f = t->forward();
  t->setPosition(at);
  t->setRotation(math::Euler(0.f, math::kRad2Deg * std::atan2(f.x, f.z), 0.f));  // upright, same heading
  if (Rigidbody* rb = form->GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
    rb->setVelocity(Vec3(0.f));
    rb->setAngularVelocity(Vec3(0.f));
  }
  Debug::LogWarning("PlayArea: " + form->name() + " fell out of the world at " + VecText(fell) + "; put back on the road at " +
                    VecText(at) + ".");
}

void PlayArea::ShowNotice(bool shown) {
  // Called every frame, so SetActive runs only when the state differs.
  if (turnBackNotice && turnBackNotice->activeSelf() != shown) turnBackNotice->SetActive(shown);
}
