#pragma once
// A clickable UI element: pressed and released over it (or clicked by path from an input script,
// "FRAME click PATH"), it calls onClick while interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sf {

class Button : public BehaviourOf<Button, Selectable> {
public:
  UiEvent<> onClick;
  /// A cancel button (Back, No): the back key (Escape, gamepad B) presses the top-most cancel
  /// button the player can reach (see UiNavigator).
  bool isCancelButton = false;

  /// Runs onClick when interactable on an active object; otherwise logs and does nothing.
  void OnPointerClick() override;
  static void RegisterMethods(Methods<Button>& m) { m.Add("OnPointerClick", &Button::OnPointerClick); }
};

}  // namespace sf
