/*
 * Polls for the key's press and hands it to the Button on the same object.
 */
#include "platform/ui/ButtonShortcut.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace sf {

void ButtonShortcut::Update() {
  if (key == KeyCode::None || !Input::GetKeyDown(key)) return;
  Button* button = gameObject()->GetComponent<Button>();
  // Testing the flag first keeps the key silent on a non-interactable button, where OnPointerClick
  // would log.
  if (button && button->interactable) button->OnPointerClick();
}

}  // namespace sf
