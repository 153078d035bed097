#pragma once
// What the keyboard, mouse, touch screen and game controller did this frame, in plain terms. The
// desktop front end fills one per frame; the game's virtual axes and buttons are made from it.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiSystem.h"

namespace sf::desktop {

/// Held / went down this frame / went up this frame, for a set of named controls.
struct ControlStates {
  std::set<std::string, std::less<>> held;
  std::set<std::string, std::less<>> down;
  std::set<std::string, std::less<>> up;

  bool Held(std::string_view name) const { return held.find(name) != held.end(); }
  bool Down(std::string_view name) const { return down.find(name) != down.end(); }
  bool Up(std::string_view name) const { return up.find(name) != up.end(); }
  void Press(const std::string& name);
  void Release(const std::string& name);
  /// Ends the frame: keeps what is held, forgets the edges.
  void ClearEdges();
};

struct TouchPoint {
  long long id = 0;               ///< stable while the finger stays down
  glm::vec2 design{0.f};          ///< design-frame pixels
  bool began = false;             ///< touched down this frame
  bool ended = false;             ///< lifted this frame (this is its last appearance)
};

struct InputSnapshot {
  /// Keys by their physical (US layout) name in lower case: "a", "1", "space", "left shift",
  /// "left ctrl", "left alt", "escape", "return", "up", "down", "left", "right", "f1".."f12".
  ControlStates keys;

  enum MouseButton { Left = 0, Right = 1, Middle = 2 };
  std::array<bool, 3> mouseHeld{};  ///< by MouseButton
  std::array<bool, 3> mouseDown{};  ///< went down this frame
  std::array<bool, 3> mouseUp{};    ///< went up this frame
  glm::vec2 mouseWindow{0.f};       ///< pointer, window pixels from the top-left
  glm::vec2 mouseDesign{0.f};       ///< pointer in the design frame (outside it over the bars)
  glm::vec2 mouseDelta{0.f};        ///< relative motion this frame, pixels, +x right, +y down
  float wheel = 0.f;                ///< wheel notches this frame, + away from the user
  bool pointerCaptured = false;     ///< relative mouse mode: the pointer is hidden and held

  std::vector<TouchPoint> touches;  ///< fingers down this frame (and those lifted this frame)

  bool controllerConnected = false;
  glm::vec2 leftStick{0.f};         ///< -1..1, +x right, +y up, dead zone removed
  glm::vec2 rightStick{0.f};        ///< -1..1, +x right, +y up, dead zone removed
  float leftTrigger = 0.f;          ///< 0..1
  float rightTrigger = 0.f;         ///< 0..1
  /// Controller buttons: "a", "b", "x", "y", "back", "start", "guide", "leftstick", "rightstick",
  /// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
  ControlStates controllerButtons;

  bool quitRequested = false;       ///< the window was closed
  bool focused = true;              ///< the window has keyboard focus
  bool focusChanged = false;        ///< focus was gained or lost this frame
  bool resized = false;             ///< the window changed size this frame

  /// Forgets this frame's edges, motion and lifted fingers; keeps what is held.
  void BeginFrame();
  /// The UI pointer: the first finger while one is down, else the mouse with its left button.
  PointerInput ToPointer() const;
};

}  // namespace sf::desktop
