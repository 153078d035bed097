/*
 * Flips the stored state on a click and mirrors it in the check mark's enabled flag before
 * listeners are called.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace sf {

void Toggle::Awake() {
  Selectable::Awake();
  ShowCheckMark();
}

void Toggle::setIsOn(bool on) {
  // Setting the current state again is silent, so two toggles that set each other from their
  // listeners settle instead of looping.
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckMark();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckMark();
}

void Toggle::ShowCheckMark() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::OnPointerClick() {
  if (!IsInteractable()) {
    Debug::Log("Toggle '" + gameObject()->path() + "' is not interactable; the click does nothing.");
    return;
  }
  setIsOn(!isOn_);
}

}  // namespace sf
