#pragma once
// Keyboard and gamepad control of a menu: a visible focus that moves between the controls the
// player can reach, a press of the focused one, and a back key.
//
//   arrow keys, W A S D, left stick, d-pad   move the focus to the nearest control that way
//   Tab / Shift+Tab                           next / previous control in reading order, wrapping
//   Enter, "Submit" (gamepad A)               press the focused control
//   Escape, "Cancel" (gamepad B)              press the top-most reachable cancel button
//                                             (Button::isCancelButton: Back, No)
//
// "Reachable" is what the pointer could press (UiSystem::ReachableControls), so a pop-up that
// blocks the screen below also holds the focus. The focus appears with the first key that moves
// or presses, and follows to the new screen when the focused control goes away. Moving onto a
// control of a scrolling list scrolls the list until the control is in sight.
//
// Nothing moves or is pressed while a full-screen ad covers the game. Put one on the canvas of a
// menu scene; a scene without one gets no keyboard navigation.
#include "platform/core/Behaviour.h"

namespace sf {

class Selectable;
struct ReachableControl;

class UiNavigator : public BehaviourOf<UiNavigator> {
public:
  /// Stick or axis deflection (0..1) that counts as one push; it must fall back below before
  /// the next push counts.
  float axisThreshold = 0.6f;

  /// Where the focus moves.
  enum class Move { None, Up, Down, Left, Right, Next, Previous };

  void Update() override;
  /// Moves the focus one step; shows it. Returns the newly focused control (or none).
  Selectable* MoveFocus(Move move);
  /// Presses the focused control when it can be reached; false otherwise (the focus is shown).
  bool Submit();
  /// Presses the top-most reachable cancel button; false when there is none.
  bool Cancel();

private:
  Move ReadMove();
  /// Focuses `r`'s control and scrolls its list, if any, until it is wholly in sight.
  Selectable* FocusOn(const ReachableControl& r);
  float lastH_ = 0.f;  // axis values of the previous frame, for the push edges
  float lastV_ = 0.f;
};

}  // namespace sf
