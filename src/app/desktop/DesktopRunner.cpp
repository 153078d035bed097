#include "app/desktop/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/bot/BotPlayer.h"
#include "app/desktop/AdOverlayView.h"
#include "app/desktop/DesktopInputSource.h"
#include "app/GameApp.h"
#include "app/RunStats.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopStartOptions.h"
#include "app/desktop/DesktopWindowControl.h"
#include "app/desktop/Window.h"
#include "frontend/DeviceOptions.h"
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
  const desktop::DesktopOptions dopts = desktop::DesktopStartOptions(DeviceOptions::Current().display, o);
  desktop::DesktopApp window;
  if (!window.Open(dopts)) return -1;
  desktop::DesktopWindowControl windowControl(window);
  Application::SetHeadless(false);
  desktop::AudioOutput sound;
  sound.Open();

  World& world = app.CreateWorld();
  DesktopInputSource source(window.Input(), world);
  Input::AddSource(&source);
  // The bot plays alongside the keyboard and mouse; the window closes once its level has ended.
  std::unique_ptr<BotPlayer> bot;
  if (o.bot) {
    bot = std::make_unique<BotPlayer>(world);
    if (o.botLoop) bot->KeepPlayingAfterEachLevel([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
    Input::AddSource(bot.get());
  }
  RunStats stats(o.statsEvery);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  desktop::FrameTimeStats bench(static_cast<size_t>(std::max(1, o.benchFrames)));
  long long drawCalls = 0;
  bool focused = true;
  while (!Application::quitRequested()) {
    if (!window.PollEvents()) break;
    const auto now = Clock::now();
    // A long stall (window dragged, debugger) must not become one giant simulation step.
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
    last = now;

    const PointerInput pointer = window.Input().ToPointer();
    if (window.Input().focused != focused) {  // the level pauses; the speakers go quiet meanwhile
      focused = window.Input().focused;
      sound.SetMuted(!focused);
      world.SendApplicationFocus(focused);
    }
    if (frames == 0 || window.Input().resized) {  // the ad networks size banners from the screen
      int w = 0, h = 0;
      window.GetWindow().DrawableSize(w, h);
      DeviceDisplay::Set(w, h, static_cast<float>(w), 1.f);
    }

    ++frames;
    world.Step(dt, [&] {
      // A full-screen ad sits over the game: it takes the pointer first.
      if (!AdOverlayView::HandlePointer(pointer)) UiSystem::Of(world).ProcessPointer(pointer);
      const RenderFrame frame = RenderFrameBuilder::Build(world);
      UiDrawList ui;
      UiSystem::Of(world).BuildDrawList(ui);
      AdOverlayView::Draw(ui);
      window.Draw(frame, ui);
      if (o.screenshotAfter > 0 && frames == o.screenshotAfter) {
        std::string path = o.screenshot;
        if (path.empty()) {
          std::error_code ec;
          std::filesystem::create_directories(desktop::DesktopApp::ScreenshotFolder(), ec);
          path = desktop::DesktopApp::ScreenshotFolder() + "/shiftform-frame-" + std::to_string(frames) + ".png";
        }
        if (window.SaveScreenshot(path)) Debug::Log("Screenshot saved: " + path);
      }
    });
    window.Present();
    stats.AddFrame(world, std::chrono::duration<double>(Clock::now() - now).count());
    if (o.benchFrames > 0) {
      bench.Add(std::chrono::duration<double>(Clock::now() - now).count());
      drawCalls += window.LastFrameStats().DrawCalls();
    }
    if ((o.quitAfter > 0 && frames >= o.quitAfter) || (o.benchFrames > 0 && frames >= o.benchFrames)) Application::Quit();
    if (bot && bot->finished() && !bot->keepsPlaying()) Application::Quit();
  }
  if (o.benchFrames > 0 && frames > 0) {
    std::printf("%d frames of '%s': %.1f frames per second, median %.2f ms, 99th percentile %.2f ms, %.1f draw calls per frame\n",
                frames, world.activeSceneName().c_str(), bench.FramesPerSecond(), bench.Median() * 1000.0,
                bench.Percentile(0.99) * 1000.0, static_cast<double>(drawCalls) / frames);
  }
  Input::RemoveSource(&source);
  int status = 0;
  if (bot) {
    Input::RemoveSource(bot.get());
    if (bot->keepsPlaying()) {
      std::printf("%s\n", bot->ContinueLine().c_str());
      if (bot->levelEndsContinued() == 0) status = 1;
    } else {
      std::printf("%s\n", bot->ResultLine().c_str());
      if (!bot->finished()) status = 1;
    }
  }
  sound.Close();
  app.Shutdown();
  window.Close();
  return status;
}

}  // namespace sf::app
