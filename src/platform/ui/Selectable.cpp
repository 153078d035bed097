/*
 * Records hover and press from pointer events and turns them, with the interactable flag, into one
 * tint on the target graphic.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"

namespace sf {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::OnPointerEnter() {
  hovered_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit() {
  hovered_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

// Clears the press without checking IsInteractable, so a control disabled mid-press does not stay
// pressed.
void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  // A control switched off mid-press comes back unpressed.
  hovered_ = pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // The first match wins: disabled beats pressed, and pressed beats hovered.
  const Vec4 tint = !interactable ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
  g->SetTint(tint);
}

}  // namespace sf
