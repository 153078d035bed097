#pragma once
// A key that clicks a button: put it beside a Button. When `key` goes down while the button is on
// screen (its object active) and interactable, the button is clicked as if by the pointer.
#include "platform/core/Behaviour.h"
#include "platform/input/KeyCode.h"

namespace sf {

class ButtonShortcut : public BehaviourOf<ButtonShortcut> {
public:
  KeyCode key = KeyCode::None;

  void Update() override;
};

}  // namespace sf
