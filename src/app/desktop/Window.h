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

  /// Starts SDL's video and controller parts (once a process; later calls answer at once). On
  /// failure logs what went wrong (and what to try) and returns false.
  static bool ConnectDisplay();
  /// ConnectDisplay(), then opens the window and makes its GL context current. On failure logs
  /// what went wrong (and what to try) and returns false.
  bool Open(const DesktopOptions& options);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  /// Switches between borderless desktop full screen and the windowed size.
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(mode_ == WindowMode::Windowed); }
  bool IsFullscreen() const { return mode_ != WindowMode::Windowed; }
  /// Changes to `mode`: windowed at width x height, full screen at the screen's display mode
  /// closest to width x height, or borderless at the desktop's own size. A change the system
  /// refuses is logged and the window stays as it was; returns whether it took.
  bool SetMode(WindowMode mode, int width, int height);
  WindowMode Mode() const { return mode_; }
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
  WindowMode mode_ = WindowMode::Windowed;
  bool vsync_ = false;
};

}  // namespace sf::desktop
