/*
 * Forwards a click to the onClick listeners, or logs the button's path when it cannot react.
 */
#include "platform/ui/Button.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace sf {

void Button::OnPointerClick() {
  if (!IsInteractable()) {
    Debug::Log("Button '" + gameObject()->path() + "' is not interactable; the click does nothing.");
    return;
  }
  onClick.Invoke();
}

}  // namespace sf
