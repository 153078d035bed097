#pragma once
// An on/off switch: a click flips it, shows or hides its check mark and calls onValueChanged.
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sf {

class Toggle : public BehaviourOf<Toggle, Selectable> {
public:
  Ref<Graphic> graphic;     ///< the check mark, drawn while on
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the state; calls onValueChanged when it changes.
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick() override;
  void Awake() override;
  static void RegisterMethods(Methods<Toggle>& m) { m.Add("OnPointerClick", &Toggle::OnPointerClick); }

private:
  void ShowCheckMark();
  bool isOn_ = false;
};

}  // namespace sf
