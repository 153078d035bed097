#pragma once
// A value between minValue and maxValue picked by pressing or dragging along the slider's
// rectangle (left is minValue). Shows the value in its fill image and handle.
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sf {

class Slider : public BehaviourOf<Slider, Selectable> {
public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;      ///< rounds the value to whole numbers
  Ref<Image> fill;                ///< its fillAmount shows the value
  Ref<RectTransform> handle;      ///< moved along the slider to the value
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds) the value; calls onValueChanged when it changes.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  bool TakesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Awake() override;

private:
  float Clean(float v) const;
  void SetFromPointer(const Vec2& design);
  void ShowValue();
  float value_ = 0.f;
};

}  // namespace sf
