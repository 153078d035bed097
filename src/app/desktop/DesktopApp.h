#pragma once
// The desktop front end: one window, its input devices, the world renderer and the UI layer.
// main() opens it, then each frame: PollEvents(), run the game, Draw(frame, ui), Present().
// The window loop uses Submit(frame, ui) instead of Draw(): the same pictures, each shown after
// the next frame's CPU work, which runs while the driver's raster threads draw it.
//
//   F11  full screen on/off      F12  screenshot into the data folder's screenshots/
//   F3   frame-rate overlay       F9   start / stop a recording (the runner keeps it)
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/FrameLimiter.h"
#include "app/desktop/FrameTimeStats.h"
#include "app/desktop/ImageFile.h"
#include "app/desktop/InputSnapshot.h"
#include "app/desktop/Letterbox.h"
#include "app/desktop/Renderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"

namespace sf::desktop {

class Window;
class InputDevices;
class UiLayer;

class DesktopApp {
public:
  struct FrameStats {
    Renderer::Stats world;  ///< the 3D part
    int uiDrawCalls = 0;    ///< draw calls of the UI and overlays
    int DrawCalls() const { return world.drawCalls + uiDrawCalls; }
  };

  DesktopApp();
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  /// Opens the window and starts the UI (the world renderer starts with the first frame that
  /// draws the world, or after the first frame). Logs the reason and returns false when there is
  /// no display or no OpenGL 3.3.
  bool Open(const DesktopOptions& options);
  void Close();
  bool IsOpen() const;

  /// Reads this frame's window and device events into Input(). Handles F11, F12 and F3 itself;
  /// F9 is left to the runner (TakeRecordToggle).
  /// Returns false once the window has been closed.
  bool PollEvents();
  const InputSnapshot& Input() const { return input_; }

  /// Draws the world, the minimap, the UI and the overlay into the frame being prepared (a frame
  /// Submit() left unshown is shown first).
  void Draw(const RenderFrame& frame, const UiDrawList& ui);
  /// Draw() split across frames, for the window loop: does this frame's CPU share of the world's
  /// drawing now; the next Present() then composes and shows the frame submitted before this one
  /// and starts this one's world, which the driver rasterises while the caller runs the next
  /// frame. Keeps `frame` and `ui` until this frame is composed.
  void Submit(RenderFrame frame, UiDrawList ui);
  /// The picture just drawn (call between Draw or Submit and Present), rows from the top. After
  /// Submit() it shows the frames still on their way first, ending on the one just submitted.
  ImagePixels ReadPixels();
  /// Writes that picture as a PNG.
  bool SaveScreenshot(const std::string& path);
  /// Shows the frame. Waits so frames keep to the frame-rate cap, and with vsync off to
  /// sf::Time::targetFrameRate (the lower of the two when both are set). Returns false when it
  /// showed nothing: after a Submit() with no frame on its way (the second frame, or the first
  /// after a read-back) it only starts that frame's world, which the next call shows.
  bool Present();
  /// Shows the last frame Submit() handed over, if it has not been shown (at the end of a loop).
  void Finish();
  /// Frames per second at most, vsync or not; 0 = no cap.
  void SetFrameRateCap(int fps) { frameRateCap_ = fps > 0 ? fps : 0; }
  int FrameRateCap() const { return frameRateCap_; }

  /// Hides and holds the pointer; mouse motion keeps arriving as relative motion.
  void SetPointerCaptured(bool captured);
  /// True once after F9 was pressed.
  bool TakeRecordToggle() { return std::exchange(recordToggle_, false); }
  /// A short line drawn in the overlay's corner (with or without the overlay); "" hides it.
  void SetNote(std::string note) { note_ = std::move(note); }
  void SetOverlayVisible(bool visible) { overlay_ = visible; }
  bool OverlayVisible() const { return overlay_; }

  Window& GetWindow() { return *window_; }
  const FrameStats& LastFrameStats() const { return stats_; }
  /// The world renderer's pixel counts per pass (off until switched on).
  GpuWorkCounter& WorkCounter();
  /// Seconds between the last Present() calls, most recent frames.
  const FrameTimeStats& FrameTimes() const { return frameTimes_; }
  /// Window units (mouse positions) to design-frame fit.
  const Letterbox& UiBox() const { return uiBox_; }
  /// Where F12 writes: "<data folder>/screenshots".
  static std::string ScreenshotFolder();
  /// "<folder>/<name>-YYYYMMDD-HHMMSS<extension>" in local time, with "-2", "-3" ... added when
  /// that file exists already.
  static std::string StampedPath(const std::string& folder, const std::string& name, const std::string& extension);

private:
  // What a frame is drawn with, decided as its drawing starts.
  struct FrameSetup {
    Letterbox pixelBox, uiBox;
    bool hidden = false;  ///< a full-screen opaque panel covers the world
    bool world = false;   ///< the world is drawn under the UI
  };
  // A frame Submit() handed over, until it is composed.
  struct PendingFrame {
    RenderFrame frame;
    UiDrawList ui;
    FrameSetup setup;
  };
  FrameSetup PrepareFrame(const RenderFrame& frame, const UiDrawList& ui);
  void SubmitWorld(const RenderFrame& frame, const FrameSetup& setup);
  void Compose(const RenderFrame& frame, const UiDrawList& ui, const FrameSetup& setup);
  /// Submits the prepared frame's world and makes it the frame in flight.
  void StartPrepared();
  /// Composes the frame in flight, or when none is, submits and composes the prepared one.
  void ComposeNext();
  /// Composes every frame on its way, showing all but the last, which is left composed unshown.
  void ComposeAll();
  /// Swaps the composed picture onto the screen, with the start's marks.
  void Swap();
  /// Paces to the frame-rate cap and counts the frame time.
  void Pace();
  ImagePixels ReadBackBuffer() const;
  void UpdateBoxes();
  void TakeRequestedScreenshot();
  /// Starts the world renderer the first time it is asked (then answers at once): true when it
  /// is up.
  bool StartWorldRenderer();

  std::unique_ptr<Window> window_;
  std::unique_ptr<InputDevices> devices_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiLayer> ui_;
  InputSnapshot input_;
  Letterbox pixelBox_;  ///< in framebuffer pixels
  Letterbox uiBox_;     ///< in window units
  FrameStats stats_;
  FrameLimiter limiter_;
  FrameTimeStats frameTimes_;
  double lastPresent_ = -1.0;
  bool overlay_ = false;
  bool rendererStarted_ = false;  ///< StartWorldRenderer() has run since Open()
  int presented_ = 0;             ///< frames shown since Open(), counted up to 3 (the start's are 1 and 2)
  int frameRateCap_ = 0;
  bool screenshotRequested_ = false;
  bool recordToggle_ = false;
  std::string note_;
  std::optional<PendingFrame> prepared_;  ///< Submit()'s frame, its world not drawn yet
  std::optional<PendingFrame> inFlight_;  ///< its world drawn, the rest not yet
  bool composed_ = false;                 ///< the back buffer holds a whole frame not shown yet
};

}  // namespace sf::desktop
