#pragma once
// The game's SDL2 window with its OpenGL 3.3 core context.
#include "app/desktop/DesktopOptions.h"

struct SDL_Window;

namespace sf::desktop {

class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Starts SDL's video and controller parts, opens the window and makes its GL context current.
  /// On failure logs what went wrong (and what to try) and returns false.
  bool Open(const DesktopOptions& options);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  /// Switches between desktop full screen and the windowed size.
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool IsFullscreen() const { return fullscreen_; }
  /// Resizes the windowed window (pixels); ignored while full screen.
  void SetSize(int width, int height);

  /// Turns waiting for the display on or off. Returns whether vsync is now on (some drivers refuse).
  bool SetVsync(bool on);
  bool VsyncOn() const { return vsync_; }

  /// Size of the GL drawable, pixels (differs from the window size on high-DPI screens).
  void DrawableSize(int& width, int& height) const;
  /// Shows the frame just drawn.
  void Swap();

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace sf::desktop
