#pragma once
// A layer of touch zones shown and hidden by index (the robot's on-screen controls, say). The
// zone list is laid out by the scene; index i is zones[i].
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/input/TouchZone.h"

namespace sf {

class TouchController : public BehaviourOf<TouchController> {
public:
  std::vector<Ref<TouchZone>> zones;

  /// The zone at `index`, or nullptr (logged) when there is none.
  TouchZone* Zone(int index) const;
  void ShowZone(int index) { SetZoneVisible(index, true); }
  void HideZone(int index) { SetZoneVisible(index, false); }
  void SetZoneVisible(int index, bool visible);
  /// Hides the graphics of every zone.
  void HideAll();
  void SetKeyEmulation(int index, bool on);
};

}  // namespace sf
