#pragma once
// What the player is pressing, per frame: named axes ("Horizontal", "Vertical", "Mouse X",
// "Mouse Y", "Mouse ScrollWheel"), named buttons ("Fire1", "Fire2") and keys, each with held,
// went-down-this-frame and went-up-this-frame.
//
// Input sources (keyboard and mouse, a controller, on-screen touch zones, an input script) are
// polled at the start of every frame; what they report is merged: a key or button is held when any
// source holds it, an axis takes the value of largest magnitude.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace sf {

/// Where the player's input comes from.
enum class InputDevice { None, KeyboardMouse, Touch, Gamepad };

/// What one source reports for the coming frame.
struct InputFrame {
  std::set<KeyCode> keys;
  std::set<std::string> buttons;
  std::map<std::string, float> axes;
  std::vector<std::string> clicks;  ///< UI object paths to press this frame
  /// The device the player used this frame (pressed, moved, touched); None when idle.
  InputDevice device = InputDevice::None;
};

class InputSource {
public:
  virtual ~InputSource() = default;
  /// Adds what this source holds for the frame that is starting (Time::frameCount()).
  virtual void Poll(InputFrame& frame) = 0;
};

class Input {
public:
  // --- what behaviours read ---
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  /// Value of a named axis this frame, in [-1, 1] for sticks and keys; mouse axes are in
  /// counts of motion (unbounded). 0 for an axis nobody reports.
  static float GetAxis(const std::string& name);
  static bool anyKey();
  /// The device of the player's latest input (a source reported it used); KeyboardMouse until
  /// any source reports one. Keys and buttons set directly (touch zones) do not count.
  static InputDevice lastDevice();

  // --- sources ---
  /// Adds a source; the caller keeps it alive until RemoveSource.
  static void AddSource(InputSource* s);
  static void RemoveSource(InputSource* s);

  /// Held state set directly (tests, and touch zones that emulate a key). Stays until changed.
  static void SetKey(KeyCode k, bool held);
  static void SetButton(const std::string& name, bool held);
  static void SetAxis(const std::string& name, float value);

  /// Starts a frame: polls the sources and works out what went down and up. Called by the world.
  static void BeginFrame();
  /// UI paths the sources asked to press this frame (the world presses them).
  static const std::vector<std::string>& PendingClicks();
  /// Forgets everything (a new world, a test).
  static void Reset();
};

}  // namespace sf
