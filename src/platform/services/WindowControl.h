#pragma once
// How the game asks the window to change: its mode, size, vsync and frame-rate cap. The desktop
// front end installs the implementation while its window is open; headless runs have none, and
// a request then only logs that there is no window to change. Main thread only.
#include <string>

namespace sf {

enum class WindowMode {
  Windowed,    ///< a framed window of the chosen size
  Fullscreen,  ///< the whole screen, switched to the chosen resolution
  Borderless,  ///< the whole screen at the desktop's own resolution, without a frame
};

/// "windowed", "fullscreen" or "borderless" (the stored and logged names).
const char* WindowModeName(WindowMode mode);
/// The mode of a stored name; false (and `out` untouched) for any other text.
bool ParseWindowMode(const std::string& name, WindowMode& out);

/// Everything a player picks about the window.
struct DisplayMode {
  WindowMode mode = WindowMode::Windowed;
  int width = 1280;       ///< pixels: the windowed size, and the screen resolution in Fullscreen
  int height = 720;       ///< pixels
  bool vsync = true;      ///< wait for the display before showing a frame
  int frameRateCap = 0;   ///< frames per second at most; 0 = no cap

  bool operator==(const DisplayMode&) const = default;
};

class WindowControl {
public:
  virtual ~WindowControl() = default;

  /// Changes the window to `mode` at once. What the system refuses (vsync on some drivers, a
  /// resolution the screen lacks) is logged by the implementation and left as it was.
  virtual void Apply(const DisplayMode& mode) = 0;

  /// The window of this run, or null when there is none (headless).
  static WindowControl* Current() { return current_; }
  /// Installs (or with null removes) the window of this run.
  static void SetCurrent(WindowControl* window) { current_ = window; }

private:
  static inline WindowControl* current_ = nullptr;
};

}  // namespace sf
