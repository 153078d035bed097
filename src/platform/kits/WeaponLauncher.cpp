#include "platform/kits/WeaponLauncher.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"  // complete before SoundManager.h, which holds Refs to it
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/DamageBase.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace sf {
namespace {

// How far past a surface of the firing rig the aim line goes on, units.
constexpr float kPastOwnPart = 0.01f;
// Most of the rig's own surfaces the aim line is cast past.
constexpr int kMaxAimCasts = 8;

}  // namespace

void WeaponLauncher::Awake() {
  if (ammoMax < 0) ammoMax = 0;
  if (ammo < 0 || ammo > ammoMax) ammo = ammoMax;
}

GameObject* WeaponLauncher::ShotOwner() const {
  if (GameObject* o = owner.get()) return o;
  return transform()->root()->gameObject();
}

float WeaponLauncher::reloadProgress() const {
  if (!reloading_) return 1.f;
  if (reloadTime <= 0.f) return 1.f;
  const double left = reloadDone_ - Time::time();
  return math::Clamp01(1.f - static_cast<float>(left / reloadTime));
}

void WeaponLauncher::Reload() {
  if (infiniteAmmo || reloading_ || ammo >= ammoMax) return;
  reloading_ = true;
  reloadDone_ = Time::time() + std::max(0.f, reloadTime);
  FinishReloadIfDue();
}

void WeaponLauncher::FinishReloadIfDue() {
  if (reloading_ && Time::time() + 1e-6 >= reloadDone_) {
    reloading_ = false;
    ammo = ammoMax;
  }
}

Vec3 WeaponLauncher::AimPoint() const {
  const Transform* from = muzzle ? muzzle.get() : transform();
  const Transform* eye = aimFrom.get();
  if (!eye) return from->position() + from->forward() * aimDistance;
  const Vec3 origin = eye->position();
  const Vec3 dir = eye->forward();
  const Vec3 end = origin + dir * aimDistance;
  // The line starts level with the muzzle: a lamp post between a chase camera and the robot is
  // behind the shooter, not a target.
  const float skip = std::max(0.f, glm::dot(from->position() - origin, dir));
  if (skip >= aimDistance) return end;
  const Transform* rig = ShotOwner()->transform();
  Vec3 start = origin + dir * skip;
  for (int i = 0; i < kMaxAimCasts; ++i) {
    RaycastHit hit;
    if (!Physics::Linecast(start, end, hit, aimMask, QueryTriggerInteraction::Ignore)) return end;
    const GameObject* other = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!other || !other->transform()->IsChildOf(rig)) return hit.point;
    start = hit.point + dir * kPastOwnPart;
  }
  return end;
}

bool WeaponLauncher::Shoot() {
  if (!active || !isActiveAndEnabled() || Time::timeScale() <= 0.f) return false;
  const GameObject* tmpl = projectileTemplate.get();
  if (!tmpl) {
    if (!warnedNoTemplate_)
      Debug::LogWarning("WeaponLauncher on '" + name() + "' has no projectile template to fire; set projectileTemplate.");
    warnedNoTemplate_ = true;
    return false;
  }
  if (ammo < 0) ammo = ammoMax;  // -1 set after Awake still means "full"
  FinishReloadIfDue();
  if (reloading_) return false;
  if (!infiniteAmmo && ammo <= 0) {
    Reload();
    return false;
  }
  const double now = Time::time();
  if (now + 1e-6 < nextShotTime_) return false;
  nextShotTime_ = fireRate > 0.f ? now + 1.0 / fireRate : now;

  World* world = gameObject()->world();
  const Transform* from = muzzle ? muzzle.get() : transform();
  const Vec3 position = from->position();
  Quat aim = from->rotation();
  if (const Transform* eye = aimFrom.get()) {
    const Vec3 to = AimPoint() - position;
    if (glm::dot(to, to) > 1e-6f) aim = math::LookRotation(to, eye->up());
  }
  GameObject* shooter = ShotOwner();
  const int count = std::max(1, projectilesPerShot);
  lastProjectile_ = nullptr;
  for (int i = 0; i < count; ++i) {
    Quat rotation = aim;
    if (spread > 0.f) {
      const Vec2 c = Random::insideUnitCircle() * spread;  // degrees off the muzzle's forward
      rotation = aim * math::Euler(c.y, c.x, 0.f);
    }
    GameObject* shot = nullptr;
    {
      // Owner and tags are in place before the projectile's first moment runs.
      World::BuildScope scope(*world);
      shot = world->Instantiate(tmpl, position, rotation);
      for (Projectile* p : shot->GetComponentsInChildren<Projectile>(true)) {
        p->owner = shooter;
        if (GameObject* t = locked_.get()) p->target = t->transform();
      }
      for (DamageBase* d : shot->GetComponentsInChildren<DamageBase>(true)) {
        d->owner = shooter;
        d->targetTags = targetTags;
      }
    }
    if (i == 0) lastProjectile_ = shot;
  }
  if (const GameObject* fx = muzzleEffect.get()) {
    GameObject* flash = world->Instantiate(fx, position, aim);
    // A flash follows the muzzle for its short life.
    if (muzzle) flash->transform()->SetParent(muzzle.get(), true);
    Destroy(flash, muzzleEffectLifetime);
  }
  if (shotSound) SoundManager::PlaySound(shotSound, position, shotVolume);
  ++shotsFired_;
  if (!infiniteAmmo && --ammo <= 0) Reload();
  return true;
}

void WeaponLauncher::Update() {
  if (ammo < 0) ammo = ammoMax;
  FinishReloadIfDue();
  ShowCrosshair();
  Seek();
}

void WeaponLauncher::Seek() {
  if (!lockOn || !active) {
    locked_ = nullptr;
    return;
  }
  const Transform* from = muzzle ? muzzle.get() : transform();
  const Vec3 origin = from->position();
  const Vec3 ahead = from->forward();
  const float minCos = std::cos(lockAngle * math::kDeg2Rad);
  const World* world = gameObject()->world();
  GameObject* best = nullptr;
  float bestCos = -2.f;
  for (const std::string& tag : targetTags) {
    for (GameObject* o : world->FindGameObjectsWithTag(tag)) {
      const Vec3 to = o->transform()->position() - origin;
      const float d = glm::length(to);
      if (d < 1e-4f || d > lockDistance) continue;
      const float c = glm::dot(to / d, ahead);
      if (c >= minCos && c > bestCos) {
        bestCos = c;
        best = o;
      }
    }
  }
  locked_ = best;
}

void WeaponLauncher::ContributeToFrame(RenderFrame& frame) const {
  const GameObject* t = locked_.get();
  if (!t || !active || !lockOn || !t->activeInHierarchy()) return;
  if (hideMarkers && hideMarkers()) return;
  Particle marker;
  marker.position = t->transform()->position();
  marker.size = markerSize;
  marker.colour = markerColor;
  frame.particles.push_back(marker);
}

bool WeaponLauncher::WantsCrosshair() const { return active && showCrosshair && isActiveAndEnabled(); }

void WeaponLauncher::ShowCrosshair() { SetCrosshairWish(WantsCrosshair()); }

void WeaponLauncher::OnDisable() {
  // A rig put away (the robot folding into the car, a flying car removed) takes its crosshair along.
  SetCrosshairWish(false);
}

void WeaponLauncher::SetCrosshairWish(bool want) {
  GameObject* c = crosshair.get();
  // Each launcher only writes when its own wish changes, so the game may show or hide the
  // crosshair itself while the launcher's wish stays the same.
  if (!c || want == crosshairShown_) return;
  crosshairShown_ = want;
  if (!want) {
    // Several launchers may share one crosshair (the two guns of a rig): it stays up while
    // another one still wants it, whichever of them updates first.
    for (const WeaponLauncher* other : gameObject()->world()->FindObjectsOfType<WeaponLauncher>())
      if (other != this && other->crosshair.get() == c && other->WantsCrosshair()) return;
  }
  c->SetActive(want);
}

}  // namespace sf
