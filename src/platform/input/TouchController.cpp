/*
 * Forwards show, hide and key emulation calls to touch zones picked by index; a bad index or an
 * empty slot logs a warning and changes nothing.
 */
#include "platform/input/TouchController.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace sf {

TouchZone* TouchController::Zone(int index) const {
  // The range is tested first, so a negative index never reaches the cast to size_t.
  if (index < 0 || index >= static_cast<int>(zones.size()) || !zones[static_cast<size_t>(index)]) {
    Debug::LogWarning("Touch controller on " + gameObject()->path() + " has no zone " + std::to_string(index) + ".");
    return nullptr;
  }
  return zones[static_cast<size_t>(index)].get();
}

void TouchController::SetZoneVisible(int index, bool visible) {
  if (TouchZone* z = Zone(index)) z->SetGraphicVisible(visible);
}

void TouchController::HideAll() {
  for (const Ref<TouchZone>& z : zones)
    if (z) z->SetGraphicVisible(false);
}

void TouchController::SetKeyEmulation(int index, bool on) {
  if (TouchZone* z = Zone(index)) z->SetKeyEmulation(on);
}

}  // namespace sf
