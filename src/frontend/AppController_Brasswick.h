#pragma once
// Helpers offered to scenes: sizes between the 1280 x 720 design frame and the screen's pixels,
// and switching a group of objects (or their colliders) on or off together. The behaviour itself
// does nothing each frame.
//
// The conversions keep the order of operations of the original layouts (x 100, divide, / 100,
// multiply, in single precision), so a layout computed with them lands on the same pixel.
#include <vector>

#include "platform/core/Behaviour.h"

namespace sf {
class GameObject;
}

class AppController_Brasswick : public sf::BehaviourOf<AppController_Brasswick> {
public:
  static constexpr float kDesignWidth = 1280.f;   ///< design frame width, units
  static constexpr float kDesignHeight = 720.f;   ///< design frame height, units

  /// A width of the design frame in screen pixels.
  static float getMWidth(float pWidth);
  /// A height of the design frame in screen pixels.
  static float getMHeight(float pHeight);
  /// A width in screen pixels back in design units.
  static float getRWidth(float pWidth);
  /// A height in screen pixels back in design units.
  static float getRHeight(float pHeight);
  /// Sets the active flag of every object of the list (none entries are skipped).
  static void ButtonsOff(const std::vector<sf::GameObject*>& objects, bool trueOrFalse);
  /// Enables or disables every collider of every object of the list.
  static void CollidersOff(const std::vector<sf::GameObject*>& objects, bool trueOrFalse);
};
