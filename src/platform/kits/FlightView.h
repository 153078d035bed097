#pragma once
// The flying car's camera views: put it on the flying-car camera's object. Late in every frame
// it places its object at the current view of the target: behind and above it, in the cockpit,
// or far back. SwitchCamera() goes to the next view (after the last: the first).
//
// Chase views ease toward their place, turned with the target's heading only (the camera does not
// roll with the car); fixed views sit rigidly on the target, rolling and pitching with it. A view
// with a field of view sets the Camera on the same object to it.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;

struct FlightViewPoint {
  std::string name;
  Vec3 offset{0.f};       ///< camera place from the target, in the target's frame, units
  Vec3 lookAt{0.f};       ///< point looked at, in the target's frame, units
  float followRate = 0.f; ///< 1/s the camera closes the gap to its place; 0: no easing
  bool fixed = false;     ///< rigid on the target (cockpit) instead of a heading-only chase
  float fieldOfView = 0.f;  ///< degrees; 0 leaves the camera's field of view alone
};

class FlightView : public BehaviourOf<FlightView> {
public:
  Ref<GameObject> target;  ///< the flying car followed; none: the view stays where it is
  std::vector<FlightViewPoint> views{
      {"Chase", {0.f, 3.f, -11.f}, {0.f, 1.f, 6.f}, 5.f, false, 60.f},
      {"Cockpit", {0.f, 0.9f, 0.6f}, {0.f, 0.9f, 20.f}, 0.f, true, 70.f},
      {"Far", {0.f, 9.f, -28.f}, {0.f, 0.f, 10.f}, 3.f, false, 55.f}};
  int currentView = 0;     ///< index into views

  /// Goes to the next view.
  void SwitchCamera();
  void SetTarget(GameObject* obj);
  const FlightViewPoint* view() const;

  void OnEnable() override;
  void LateUpdate() override;

  static void RegisterMethods(Methods<FlightView>& m) { m.Add("SwitchCamera", &FlightView::SwitchCamera); }

private:
  bool snap_ = true;
};

}  // namespace sf
