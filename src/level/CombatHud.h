#pragma once
// What the heads-up display shows of the fight, beyond the health bar:
//   - a hit marker on the crosshair for a moment after one of the player's shots hurts an enemy;
//   - a damage mark on a ring around the screen's centre each time the player is hurt, placed
//     toward where the damage came from as seen from the drawing camera (straight up: ahead,
//     right: to the right, down: behind), fading out over `damageMarkSeconds`.
// The shots report to it through Instance; a report without a HUD is simply not shown.
//
// It sits on a container of the gameplay panel, so it hides with the panel (pause, end panels).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/kits/DamagePackage.h"

namespace sf {
class Image;
class RectTransform;
class Text;
}  // namespace sf

class CombatHud : public sf::BehaviourOf<CombatHud> {
public:
  /// The HUD that started last; the reports go to it.
  static inline sf::Ref<CombatHud> Instance;

  /// One damage mark: a round backdrop (its RectTransform is moved round the ring) and an arrow.
  struct MarkParts {
    sf::Ref<sf::GameObject> root;
    sf::Ref<sf::Image> backdrop;
    sf::Ref<sf::Text> arrow;
  };

  sf::Ref<sf::GameObject> HitMarker;   ///< shown for hitMarkerSeconds after an enemy is hit
  std::vector<MarkParts> DamageMarks;  ///< the marks, reused oldest first
  float hitMarkerSeconds = 0.25f;      ///< seconds, game time
  float damageMarkSeconds = 1.f;       ///< seconds, game time, from full to gone
  float ringRadius = 130.f;            ///< design pixels from the screen's centre to a mark's centre
  sf::Vec2 centre{640.f, 360.f};       ///< the crosshair, design pixels

  /// A shot of the player's hurt `enemy`.
  static void ReportEnemyHit(sf::GameObject* enemy);
  /// The player was hurt by `package` (from its owner, else its source; neither: no mark).
  static void ReportPlayerHit(const sf::DamagePackage& package);

  /// Enemy hits reported since the start.
  int enemyHits() const { return enemyHits_; }
  /// Marks showing now.
  int liveMarks() const;
  /// Bearing of mark `i` from the camera's view, degrees clockwise from straight ahead
  /// (-180..180]; 0 for a mark not showing.
  float markBearing(size_t i) const;

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

private:
  struct Mark {
    sf::Vec3 source{0.f};
    double since = -1.0;  // game time it was hurt; < 0: not showing
    float bearing = 0.f;
  };
  void OnEnemyHit();
  void OnPlayerHit(const sf::Vec3& from);
  void PlaceMark(size_t i, float age);

  std::vector<Mark> marks_;
  size_t next_ = 0;
  double hitSince_ = -1.0;
  int enemyHits_ = 0;
};
