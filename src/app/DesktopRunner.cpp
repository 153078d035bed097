/*
 * Runs the game in a window until the player closes it or something asks the application to quit.
 * Each pass polls events, measures the elapsed time, samples the pointer, then steps the world
 * with a callback that routes the pointer, builds the frame and draws it; presenting comes last.
 * Teardown follows the loop in a fixed order, with the window closed last.
 */
#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>

#include "app/AdOverlayView.h"
#include "app/DesktopInputSource.h"
#include "app/GameApp.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/Window.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/services/DeviceDisplay.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {

int RunDesktop(GameApp& app) {
  const Options& o = app.options();
  desktop::DesktopOptions dopts;
  dopts.width = o.width;
  dopts.height = o.height;
  dopts.fullscreen = o.fullscreen;
  desktop::DesktopApp window;
  if (!window.Open(dopts)) return -1;
  Application::SetHeadless(false);
  desktop::AudioOutput sound;
  sound.Open();

  // The clock below starts only after this call has built the first scene, so loading time does
  // not count towards the first step.
  World& world = app.CreateWorld();
  DesktopInputSource source(window.Input(), world);
  // Input is handed the address of a local, so the source must be removed before this function
  // returns.
  Input::AddSource(&source);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  while (!Application::quitRequested()) {
    if (!window.PollEvents()) break;
    const auto now = Clock::now();
    // A long stall (window dragged, debugger) must not become one giant simulation step.
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
    // Time cut off by the clamp is dropped, not carried over: after a 2 s stall the world steps
    // 0.1 s and the other 1.9 s is lost.
    last = now;

    const PointerInput pointer = window.Input().ToPointer();
    if (frames == 0 || window.Input().resized) {  // the ad networks size banners from the screen
      int w = 0, h = 0;
      window.GetWindow().DrawableSize(w, h);
      DeviceDisplay::Set(w, h, static_cast<float>(w), 1.f);
    }

    // Counted before the step, so the callback sees 1 on the first frame; a screenshotFrames of 0
    // therefore captures that frame.
    ++frames;
    world.Step(dt, [&] {
      // A full-screen ad sits over the game: it takes the pointer first.
      if (!AdOverlayView::HandlePointer(pointer)) UiSystem::Of(world).ProcessPointer(pointer);
      const RenderFrame frame = RenderFrameBuilder::Build(world);
      UiDrawList ui;
      UiSystem::Of(world).BuildDrawList(ui);
      AdOverlayView::Draw(ui);
      window.Draw(frame, ui);
      if (!o.screenshot.empty() && frames >= std::max(1, o.screenshotFrames)) {
        if (window.SaveScreenshot(o.screenshot)) Debug::Log("Screenshot saved to " + o.screenshot);
        Application::Quit();
      }
    });
    window.Present();
  }
  Input::RemoveSource(&source);
  sound.Close();
  app.Shutdown();
  window.Close();
  return 0;
}

}  // namespace sf::app
