#include "app/desktop/DesktopApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/desktop/StartTimeline.h"
#include "app/desktop/InputDevices.h"
#include "app/desktop/UiLayer.h"
#include "app/desktop/Window.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/store/DataFolders.h"

namespace sf::desktop {
namespace {
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// Black over the window but for `picture`, which the world's picture fills to the last pixel: the
// letterbox bars, the rest of the window around a camera that draws into part of it, or all of
// it. A software rasteriser pays for every pixel it clears, so the picture's own are left alone,
// and the window's depth too: each view clears the depth of the part it draws into.
void ClearOutside(const Renderer::PixelRect& picture, const Letterbox& window) {
  glClearColor(0.f, 0.f, 0.f, 1.f);
  if (picture.Empty()) {
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  const int w = window.windowWidth, h = window.windowHeight;
  const int left = std::clamp(picture.x, 0, w), right = std::clamp(picture.x + picture.width, left, w);
  const int bottom = std::clamp(picture.y, 0, h), top = std::clamp(picture.y + picture.height, bottom, h);
  const int strips[4][4] = {{0, 0, left, h}, {right, 0, w - right, h}, {left, 0, right - left, bottom},
                            {left, top, right - left, h - top}};
  glEnable(GL_SCISSOR_TEST);
  for (const auto& s : strips) {
    if (s[2] <= 0 || s[3] <= 0) continue;
    glScissor(s[0], s[1], s[2], s[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

bool WriteScreenshot(const std::string& path, const ImagePixels& img) {
  if (img.Empty()) {
    Debug::LogError("Screenshot '" + path + "' not written: no window is open.");
    return false;
  }
  return ImageFile::SavePng(path, img);
}

}  // namespace

DesktopApp::DesktopApp()
    : window_(std::make_unique<Window>()),
      devices_(std::make_unique<InputDevices>()),
      renderer_(std::make_unique<Renderer>()),
      ui_(std::make_unique<UiLayer>()) {}

DesktopApp::~DesktopApp() { Close(); }

bool DesktopApp::Open(const DesktopOptions& options) {
  Close();
  // SDL's start may fork a helper (D-Bus's autolaunch) that allocates before it execs; with the
  // font's bake thread allocating meanwhile, that child hung on the allocator's lock under the
  // sanitizers. So the font bakes only once SDL is up, while the window and GL context come up.
  if (!Window::ConnectDisplay()) return false;
  ui_->PrepareFonts();
  if (!window_->Open(options)) {
    ui_->Shutdown();
    return false;
  }
  frameRateCap_ = options.frameRateCap > 0 ? options.frameRateCap : 0;
  // Only the UI's shader comes before the first picture; the world's wait for the first frame
  // that shows the world, or for the end of the first frame (the splash shows none).
  rendererStarted_ = false;
  presented_ = 0;
  if (!ui_->Init(*window_)) {
    Close();
    return false;
  }
  StartTimeline::Mark("UI set up");
  devices_->OpenControllers();
  StartTimeline::Mark("controllers opened");
  input_ = {};
  UpdateBoxes();
  lastPresent_ = -1.0;
  frameTimes_.Clear();
  return true;
}

bool DesktopApp::StartWorldRenderer() {
  if (!rendererStarted_) {
    rendererStarted_ = true;
    // Renderer::Init() logs what failed; the UI goes on over an undrawn world.
    renderer_->Init();
  }
  return renderer_->Ready();
}

void DesktopApp::Close() {
  if (!window_->IsOpen()) return;
  Finish();
  prepared_.reset();
  inFlight_.reset();
  composed_ = false;
  ui_->Shutdown();
  renderer_->Shutdown();
  devices_ = std::make_unique<InputDevices>();  // closes controllers while SDL still runs
  window_->Close();
}

GpuWorkCounter& DesktopApp::WorkCounter() { return renderer_->WorkCounter(); }

bool DesktopApp::IsOpen() const { return window_->IsOpen(); }

void DesktopApp::UpdateBoxes() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  window_->DrawableSize(pw, ph);
  if (window_->Handle()) SDL_GetWindowSize(window_->Handle(), &ww, &wh);
  pixelBox_ = Letterbox::Fit(pw, ph);
  uiBox_ = Letterbox::Fit(ww, wh);
}

bool DesktopApp::PollEvents() {
  if (!IsOpen()) return false;
  input_.BeginFrame();
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateBoxes();
    devices_->Handle(e, uiBox_, input_);
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
         e.window.windowID == SDL_GetWindowID(window_->Handle()))) {
      input_.quitRequested = true;
      open = false;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_F11: window_->ToggleFullscreen(); break;
        case SDL_SCANCODE_F12: screenshotRequested_ = true; break;
        case SDL_SCANCODE_F3: overlay_ = !overlay_; break;
        case SDL_SCANCODE_F9: recordToggle_ = true; break;
        default: break;
      }
    }
  }
  devices_->ReadControllers(input_);
  input_.pointerCaptured = SDL_GetRelativeMouseMode() == SDL_TRUE;
  return open;
}

void DesktopApp::Draw(const RenderFrame& frame, const UiDrawList& ui) {
  if (!IsOpen()) return;
  ComposeAll();
  const FrameSetup setup = PrepareFrame(frame, ui);
  SubmitWorld(frame, setup);
  Compose(frame, ui, setup);
}

void DesktopApp::Submit(RenderFrame frame, UiDrawList ui) {
  if (!IsOpen()) return;
  if (prepared_) ComposeAll();  // two frames without a Present() between: the first is shown by the next one
  prepared_.emplace(PendingFrame{std::move(frame), std::move(ui), {}});
  prepared_->setup = PrepareFrame(prepared_->frame, prepared_->ui);
}

DesktopApp::FrameSetup DesktopApp::PrepareFrame(const RenderFrame& frame, const UiDrawList& ui) {
  UpdateBoxes();
  FrameSetup setup;
  setup.pixelBox = pixelBox_;
  setup.uiBox = uiBox_;
  // Under a full-screen opaque panel (the splash's title card, a loading screen) the world would
  // be drawn only to be covered: on a software rasteriser that is a frame's worth of work, and on
  // the first frame the shaders' compiles too.
  setup.hidden = ui.CoversFrame();
  setup.world = !setup.hidden && StartWorldRenderer();
  if (setup.world) renderer_->Prepare(frame, setup.pixelBox, GraphicsQuality::Current());
  return setup;
}

void DesktopApp::SubmitWorld(const RenderFrame& frame, const FrameSetup& setup) {
  if (!setup.world) return;
  renderer_->SubmitWorld(frame);
  glFlush();  // the raster threads start on the picture now, not once something waits for it
}

void DesktopApp::Compose(const RenderFrame& frame, const UiDrawList& ui, const FrameSetup& setup) {
  // The UI's draw lists first: CPU work that the copy of the world's picture, which waits for the
  // raster threads to finish it, would otherwise keep waiting.
  ui_->BeginFrame(setup.uiBox);
  ui_->DrawMinimap(frame.minimap);
  ui_->Draw(ui);
  std::vector<std::string> lines;
  if (overlay_) {
    char fps[64], times[96], calls[96];
    std::snprintf(fps, sizeof fps, "%.1f FPS", frameTimes_.FramesPerSecond());
    std::snprintf(times, sizeof times, "frame %.2f ms (median), %.2f ms (99%%)", frameTimes_.Median() * 1000.0,
                  frameTimes_.Percentile(0.99) * 1000.0);
    std::snprintf(calls, sizeof calls, "%d draw calls, %d meshes, quality %d", stats_.DrawCalls(),
                  renderer_->LastStats().instances, GraphicsQuality::Level());
    lines = {fps, times, calls};
  }
  if (!note_.empty()) lines.push_back(note_);
  if (!lines.empty()) ui_->DrawOverlay(lines);
  const Letterbox& box = setup.pixelBox;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, box.windowWidth, box.windowHeight);
  ClearOutside(setup.world ? renderer_->PictureRect(frame, box) : Renderer::PixelRect{}, box);
  if (setup.world) renderer_->Compose(frame);
  StartTimeline::Mark("frame drawn");
  stats_.uiDrawCalls = ui_->Render();
  StartTimeline::Mark("UI rendered");
  stats_.world = setup.hidden ? Renderer::Stats{} : renderer_->LastStats();
  composed_ = true;
  TakeRequestedScreenshot();
}

void DesktopApp::ComposeNext() {
  if (inFlight_) {
    Compose(inFlight_->frame, inFlight_->ui, inFlight_->setup);
    inFlight_.reset();
  } else if (prepared_) {
    const PendingFrame next = std::move(*prepared_);
    prepared_.reset();
    SubmitWorld(next.frame, next.setup);
    Compose(next.frame, next.ui, next.setup);
  }
}

void DesktopApp::ComposeAll() {
  while (inFlight_ || prepared_) {
    if (composed_) {
      Swap();
      Pace();
    }
    ComposeNext();
  }
}

ImagePixels DesktopApp::ReadPixels() {
  if (!IsOpen()) return {};
  ComposeAll();
  return ReadBackBuffer();
}

ImagePixels DesktopApp::ReadBackBuffer() const {
  ImagePixels img;
  if (!IsOpen()) return img;
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  if (w <= 0 || h <= 0) return img;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  img.width = w;
  img.height = h;
  img.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {  // OpenGL's rows run bottom up
    std::copy_n(raw.data() + static_cast<size_t>(h - 1 - y) * row, row, img.rgba.data() + static_cast<size_t>(y) * row);
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
  return img;
}

bool DesktopApp::SaveScreenshot(const std::string& path) { return WriteScreenshot(path, ReadPixels()); }

std::string DesktopApp::ScreenshotFolder() { return DataFolders::Data() + "/screenshots"; }

std::string DesktopApp::StampedPath(const std::string& folder, const std::string& name, const std::string& extension) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/" + name + "-" + stamp;
  std::string path = base + extension;
  for (int n = 2; std::filesystem::exists(path); ++n) path = base + "-" + std::to_string(n) + extension;
  return path;
}

void DesktopApp::TakeRequestedScreenshot() {
  if (!screenshotRequested_) return;
  screenshotRequested_ = false;
  const std::string path = StampedPath(ScreenshotFolder(), "shiftform", ".png");
  if (WriteScreenshot(path, ReadBackBuffer())) Debug::Log("Screenshot saved: " + path);
}

bool DesktopApp::Present() {
  if (!IsOpen()) return false;
  if (prepared_ && !inFlight_ && !composed_ && presented_ > 0) {
    // Nothing on its way to show: this frame's world starts now, and the next call shows it. The
    // first frame is shown at once, the start's marks and the world's shaders wait for it.
    StartPrepared();
    return false;
  }
  if (!composed_) ComposeNext();
  Swap();
  if (prepared_) StartPrepared();  // rasterised while the caller runs the next frame
  Pace();
  return true;
}

void DesktopApp::StartPrepared() {
  SubmitWorld(prepared_->frame, prepared_->setup);
  inFlight_ = std::move(prepared_);
  prepared_.reset();
}

void DesktopApp::Finish() {
  if (!IsOpen() || (!inFlight_ && !prepared_)) return;
  ComposeAll();
  Swap();
  Pace();
}

void DesktopApp::Swap() {
  window_->Swap();
  composed_ = false;
  if (presented_ < 3) ++presented_;
  if (presented_ == 1) {  // the first picture is up: now the world's shaders, if it had none
    StartTimeline::Mark("swapped");
    Debug::Log(StartTimeline::Finish("Start: first frame on screen"));
    StartWorldRenderer();
  } else if (presented_ == 2) {  // how long the first picture stood still
    char line[96];
    std::snprintf(line, sizeof line, "Start: second frame on screen %.3f s after the process started", StartTimeline::Now());
    Debug::Log(line);
  }
}

void DesktopApp::Pace() {
  const int target = window_->VsyncOn() ? 0 : Time::targetFrameRate();
  const int cap = target > 0 && frameRateCap_ > 0 ? std::min(target, frameRateCap_) : std::max(target, frameRateCap_);
  limiter_.Pace(cap);
  const double now = Now();
  if (lastPresent_ >= 0.0) frameTimes_.Add(now - lastPresent_);
  lastPresent_ = now;
}

void DesktopApp::SetPointerCaptured(bool captured) {
  if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0)
    Debug::LogWarning(std::string("Cannot capture the pointer: ") + SDL_GetError());
  input_.pointerCaptured = SDL_GetRelativeMouseMode() == SDL_TRUE;
}

}  // namespace sf::desktop
