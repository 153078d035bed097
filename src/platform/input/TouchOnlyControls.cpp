/*
 * Switches a list of objects on or off as the last used device changes to or from touch.
 */
#include "platform/input/TouchOnlyControls.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace sf {

void TouchOnlyControls::Start() { Apply(); }

void TouchOnlyControls::Update() { Apply(); }

void TouchOnlyControls::Apply() {
  const int want = Input::lastDevice() == InputDevice::Touch ? 1 : 0;
  // Acts only on a change; the initial -1 matches neither state, so the first call always applies.
  if (want == shown_) return;
  shown_ = want;
  for (const Ref<GameObject>& o : objects)
    if (o) o->SetActive(want == 1);
}

}  // namespace sf
