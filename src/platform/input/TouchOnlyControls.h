#pragma once
// Shows the on-screen controls that only a touch screen needs (sticks, pedals, fire zones) while
// the player plays by touch, and takes them off the screen after keyboard, mouse or controller
// input, by Input::lastDevice(). Put it on an object that stays active (the canvas); `objects`
// are switched on and off, their own show and hide state is left as it is.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;

class TouchOnlyControls : public BehaviourOf<TouchOnlyControls> {
public:
  std::vector<Ref<GameObject>> objects;

  /// True while the touch controls are on the screen.
  bool shown() const { return shown_ == 1; }

  void Start() override;
  void Update() override;

private:
  void Apply();
  int shown_ = -1;  // not applied yet
};

}  // namespace sf
