#pragma once
// A player at the flying car's controls, as an input source: "Vertical" for the throttle, the
// mouse for the nose ("Mouse X" turns, "Mouse Y" pitches), "Fire1" to shoot and C for the
// cockpit view, whose crosshair sits where the nose points. It reads what the player sees: the
// enemies (the minimap's markers), the coins, the car and the view, and the city through the view
// (SkyView's lines of sight). It never moves, turns or aims anything itself.
//
// Its plan, each frame: take the nearest enemy; when it is in plain sight, in range and no
// steeper than the nose can point, brake, put the crosshair on it (leading it as it moves) and
// hold the trigger while the crosshair is on it. Otherwise fly to the point of the sky nearest
// to reach from which the enemy is in sight: straight there when the way is open, else up over
// the roofs first. A coin lying on the way is flown through.
#include "app/bot/SkyView.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace sf {
class GameObject;
class Transform;
class World;
}  // namespace sf

namespace sf::app {

class FlyingPlayer : public InputSource {
public:
  /// `car` is the flying car in play, `view` the flying car's camera; `ownLayer` the layer of the
  /// player's forms (lines of sight look past it).
  FlyingPlayer(World& world, GameObject* car, Transform* view, int ownLayer);

  void Poll(InputFrame& frame) override;

  GameObject* car() const { return car_.get(); }
  GameObject* target() const { return target_.get(); }

private:
  void Step();
  GameObject* ChooseTarget();
  Vec3 AimPoint(GameObject* enemy, float dt);
  bool CanShoot(GameObject* enemy, const Vec3& aim) const;
  void Travel(float dt);
  Vec3 CoinOnTheWay(const Vec3& to) const;
  /// Steers the nose toward `pitch` degrees (up positive) and the heading `yaw` degrees, and the
  /// throttle toward `speed` units/s.
  void Steer(float yaw, float pitch, float speed, float dt);
  /// Steers the nose onto `at`; returns whether the crosshair is within `tolerance` degrees of it.
  bool Point(const Vec3& at, float tolerance, float dt);
  void KeepCockpitView();
  void SetAxis(const char* name, float value);

  InputFrame* out_ = nullptr;  // the frame being filled, during Poll
  World& world_;
  Ref<GameObject> car_;
  Ref<Transform> view_;
  SkyView sky_;

  Ref<GameObject> target_;
  Vec3 targetSeen_{0.f};      // where the target was last frame
  Vec3 targetVelocity_{0.f};  // units/s, smoothed
  bool targetKnown_ = false;

  Vec3 lastPosition_{0.f};
  bool positionKnown_ = false;
  float speed_ = 0.f;  // units/s the car moves, from what the view shows

  // The way to the point of the sky the target is in sight from.
  bool planned_ = false;
  Vec3 vantage_{0.f};
  Vec3 plannedFor_{0.f};  // where the target was when the point was chosen
  float cruise_ = 0.f;    // world y of the way over the roofs
  int planAge_ = 0;       // frames since the point was chosen
  int blindFrames_ = 0;   // frames at the point without sight of the target

  int frame_ = 0;
  int viewPressed_ = -100;  // frame C was last pressed
  int hitsSeen_ = 0;
  int missFrames_ = 0;      // frames fired since the last hit marker
  int elsewhere_ = 0;       // frames left of holding fire on the way to another point
  Vec3 missedFrom_{0.f};    // where the car was when its shots kept missing
};

}  // namespace sf::app
