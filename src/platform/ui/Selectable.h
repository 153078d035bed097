#pragma once
// Base of the UI controls (Button, Toggle, Slider): an interactable flag and the colour tint of
// its target graphic for each state.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace sf {

class Selectable : public BehaviourOf<Selectable>, public PointerHandler {
public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;               ///< tinted by state; defaults to a Graphic on this object
  Vec4 normalColor{1.f};                    ///< tints multiply the graphic's own colour
  Vec4 highlightedColor{0.92f, 0.92f, 0.92f, 1.f};
  Vec4 pressedColor{0.76f, 0.76f, 0.76f, 1.f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }
  /// True when it reacts: interactable, enabled, on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  bool TakesPress() const override { return true; }
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  void Awake() override;
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;
  /// Tints the target graphic for the current state.
  void ApplyTint();

private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace sf
