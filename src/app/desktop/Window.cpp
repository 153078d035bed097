/*
 * Owns one SDL window and its OpenGL 3.3 core context, and handles their display mode, size, vsync
 * and buffer swaps. Open() runs in a fixed order: drop the old window, connect SDL, set the GL
 * attributes, create the window, then create the context and make it current. A failure part way
 * goes through Close(), so the window and context pointers are either both set or both null. The
 * other methods test the window pointer first and do nothing, or report false or zero, while no
 * window is open.
 */
#include "app/desktop/Window.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/desktop/StartTimeline.h"
#include "platform/core/Debug.h"

namespace sf::desktop {

Window::~Window() { Close(); }

bool Window::ConnectDisplay() {
  constexpr Uint32 kParts = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
  // SDL_WasInit() returns the subset of the asked parts that is running, so comparing with the
  // full mask accepts only a complete start. Later calls return here, which lets a caller connect
  // ahead of Open().
  if (SDL_WasInit(kParts) == kParts) return true;
  if (SDL_Init(kParts) != 0) {
    Debug::LogError(std::string("Cannot start the display: ") + SDL_GetError() +
                    ". Set DISPLAY to a running X server (or use xvfb-run), or run with --headless.");
    return false;
  }
  StartTimeline::Mark("display connected");
  return true;
}

bool Window::Open(const DesktopOptions& options) {
  Close();
  if (!ConnectDisplay()) return false;

  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.mode == WindowMode::Borderless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN;  // the mode closest to the size
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    Debug::LogError(std::string("Cannot open the game window: ") + SDL_GetError() +
                    ". The display needs OpenGL 3.3 (Mesa's software renderer works: LIBGL_ALWAYS_SOFTWARE=1).");
    Close();
    return false;
  }
  StartTimeline::Mark("window created");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Debug::LogError(std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                    ". Update the graphics driver or try LIBGL_ALWAYS_SOFTWARE=1.");
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  StartTimeline::Mark("GL context made");
  mode_ = options.mode;
  // Needs the context made current above. The result is ignored: a driver without vsync still gets
  // a window.
  SetVsync(options.vsync);
  Debug::Log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void Window::Close() {
  // The context goes before the window it was made for. Nulling both pointers makes a second
  // Close(), such as the destructor's, do nothing.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // SDL's video part stays up until the process ends: the display connection and the GL driver
  // are not unloaded and loaded again each time a window reopens (slow with Mesa, and an unloaded
  // driver leaves its allocations unattributable to leak checkers).
}

void Window::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SetMode(fullscreen ? WindowMode::Borderless : WindowMode::Windowed, w, h);
}

bool Window::SetMode(WindowMode mode, int width, int height) {
  if (!window_) return false;
  if (mode == WindowMode::Fullscreen) {
    // SDL gives a negative index on failure; display 0 is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_DisplayMode want{}, got{};
    want.w = width;
    want.h = height;
    if (!SDL_GetClosestDisplayMode(display, &want, &got) || SDL_SetWindowDisplayMode(window_, &got) != 0) {
      Debug::LogWarning("The screen has no " + std::to_string(width) + "x" + std::to_string(height) +
                        " mode (" + SDL_GetError() + "); the window stays as it was. Pick another resolution.");
      return false;
    }
  }
  const Uint32 flag = mode == WindowMode::Fullscreen   ? SDL_WINDOW_FULLSCREEN
                      : mode == WindowMode::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                       : 0;
  if (SDL_SetWindowFullscreen(window_, flag) != 0) {
    Debug::LogWarning(std::string("Cannot switch to ") + WindowModeName(mode) + ": " + SDL_GetError());
    return false;
  }
  mode_ = mode;
  // Comes after fullscreen is left, because SDL does not apply a new size to a fullscreen window
  // at once.
  if (mode == WindowMode::Windowed) SDL_SetWindowSize(window_, width, height);
  return true;
}

void Window::SetSize(int width, int height) {
  if (window_ && mode_ == WindowMode::Windowed) SDL_SetWindowSize(window_, width, height);
}

// Returns whether vsync is now on, not whether the call worked: a successful switch to off also
// gives false.
bool Window::SetVsync(bool on) {
  if (!window_) return false;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    if (on) Debug::LogWarning(std::string("Vsync is not available here (") + SDL_GetError() + "); frames are paced by the target frame rate.");
    vsync_ = false;
    return false;
  }
  vsync_ = on;
  return vsync_;
}

// Gives framebuffer pixels, which can exceed the window size on high-DPI screens: 1280 x 720 at a
// scale of 2 gives 2560 x 1440.
void Window::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace sf::desktop
