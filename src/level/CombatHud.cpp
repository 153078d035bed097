/*
 * Shows combat feedback: a marker when an enemy is hit, and a ring of fading marks that point to
 * where the player was hit from. The static Report functions forward to the current Instance and
 * do nothing without one. Each hit stores a start time, and LateUpdate ends or redraws what is
 * showing; a negative time means idle.
 */
#include "level/CombatHud.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace sf;

namespace {

// Arrows pointing out from the centre, clockwise from up, one per 45 degrees.
const char* const kArrows[8] = {"\u2191", "\u2197", "\u2192", "\u2198", "\u2193", "\u2199", "\u2190", "\u2196"};

}  // namespace

void CombatHud::ReportEnemyHit(GameObject* enemy) {
  if (enemy && Instance) Instance->OnEnemyHit();
}

void CombatHud::ReportPlayerHit(const DamagePackage& package) {
  if (!Instance) return;
  // The owner's position at the moment of the hit is preferred to the recorded source. A package
  // with neither leaves no mark.
  if (const GameObject* attacker = package.owner.get()) Instance->OnPlayerHit(attacker->transform()->position());
  else if (package.hasSource) Instance->OnPlayerHit(package.source);
}

void CombatHud::Start() {
  Instance = this;
  // One state per widget set, so the same index serves marks_ and DamageMarks.
  marks_.assign(DamageMarks.size(), Mark{});
  if (HitMarker) HitMarker->SetActive(false);
  for (const MarkParts& m : DamageMarks)
    if (m.root) m.root->SetActive(false);
}

void CombatHud::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void CombatHud::OnEnemyHit() {
  ++enemyHits_;
  // A further hit restarts the time, so the marker stays up through rapid hits.
  hitSince_ = Time::time();
  if (HitMarker) HitMarker->SetActive(true);
}

void CombatHud::OnPlayerHit(const Vec3& from) {
  // This also keeps the modulo below from dividing by zero.
  if (marks_.empty()) return;
  // A hit from the same side as a mark still showing renews it instead of stacking another.
  size_t slot = next_;
  for (size_t i = 0; i < marks_.size(); ++i)
    if (marks_[i].since >= 0.0 && glm::distance(marks_[i].source, from) < 2.f) slot = i;
  // The turn moves on only if its own slot was used. With next_ at 1, renewing mark 0 leaves it at
  // 1. Once all marks are showing, a hit from a new side replaces the one whose turn it is.
  if (slot == next_) next_ = (next_ + 1) % marks_.size();
  marks_[slot].source = from;
  marks_[slot].since = Time::time();
  PlaceMark(slot, 0.f);
}

int CombatHud::liveMarks() const {
  int n = 0;
  for (const Mark& m : marks_) n += m.since >= 0.0;
  return n;
}

float CombatHud::markBearing(size_t i) const {
  return i < marks_.size() && marks_[i].since >= 0.0 ? marks_[i].bearing : 0.f;
}

void CombatHud::LateUpdate() {
  const double now = Time::time();
  if (HitMarker && hitSince_ >= 0.0 && now - hitSince_ >= hitMarkerSeconds) {
    HitMarker->SetActive(false);
    hitSince_ = -1.0;
  }
  for (size_t i = 0; i < marks_.size(); ++i) {
    if (marks_[i].since < 0.0) continue;
    const float age = static_cast<float>(now - marks_[i].since);
    if (age >= damageMarkSeconds) {
      marks_[i].since = -1.0;
      if (i < DamageMarks.size() && DamageMarks[i].root) DamageMarks[i].root->SetActive(false);
      continue;
    }
    PlaceMark(i, age);  // the camera turns while the mark fades: it keeps pointing at the source
  }
}

void CombatHud::PlaceMark(size_t i, float age) {
  Mark& m = marks_[i];
  if (const World* w = gameObject()->world()) {
    // With no drawing camera the mark keeps its last bearing.
    if (const Camera* cam = Camera::Drawing(*w)) {
      const Transform* t = cam->transform();
      Vec3 ahead = t->forward();
      ahead.y = 0.f;
      // The flattened forward vector has almost no length then, so the camera's up vector gives
      // the heading instead.
      if (glm::dot(ahead, ahead) < 1e-8f) ahead = t->up();  // looking straight down
      ahead.y = 0.f;
      ahead = math::Normalized(ahead);
      const Vec3 right(ahead.z, 0.f, -ahead.x);  // left-handed, Y up
      const Vec3 to = m.source - t->position();
      // Degrees clockwise from straight ahead: 90 is right, -90 left, 180 behind. Both axes are
      // level, so height differences drop out.
      m.bearing = std::atan2(glm::dot(to, right), glm::dot(to, ahead)) * math::kRad2Deg;
    }
  }
  if (i >= DamageMarks.size()) return;
  const MarkParts& parts = DamageMarks[i];
  if (!parts.root) return;
  parts.root->SetActive(true);
  const float a = m.bearing * math::kDeg2Rad;
  if (auto* rt = parts.root->GetComponent<RectTransform>()) {
    const float size = rt->sizeDelta.x;
    // Screen y grows downward, hence the minus: bearing 0 lands above the centre, 90 to its right.
    // Half the size is taken off to get from the mark's middle to its corner.
    rt->SetRect(centre.x + std::sin(a) * ringRadius - size * 0.5f, centre.y - std::cos(a) * ringRadius - size * 0.5f,
                size, rt->sizeDelta.y);
  }
  // Falls from 1 to 0 over damageMarkSeconds; the lower bound prevents division by zero.
  const float fade = math::Clamp01(1.f - age / std::max(damageMarkSeconds, 1e-3f));
  if (Image* img = parts.backdrop.get()) img->color.w = 0.75f * fade;
  if (Text* arrow = parts.arrow.get()) {
    // Rounds to the nearest 45 degrees, and the mask wraps negatives: -90 gives -2, which becomes
    // 6, the left arrow. Both 180 and -180 give 4, down.
    const int octant = static_cast<int>(std::lround(m.bearing / 45.f)) & 7;
    arrow->text = kArrows[octant];
    arrow->color.w = fade;
  }
}
