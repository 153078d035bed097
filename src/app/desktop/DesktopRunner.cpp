#include "app/desktop/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AttractMode.h"
#include "app/bot/BotPlayer.h"
#include "app/desktop/AdOverlayView.h"
#include "app/desktop/DesktopInputSource.h"
#include "app/GameApp.h"
#include "app/RunStats.h"
#include "app/desktop/StartTimeline.h"
#include "app/StateDump.h"
#include "app/headless/InputRecorder.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/BenchReport.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopStartOptions.h"
#include "app/desktop/DesktopWindowControl.h"
#include "app/desktop/ProgramBinaryCache.h"
#include "app/desktop/Window.h"
#include "frontend/DeviceOptions.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/services/DeviceDisplay.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {
namespace {

// The window's recording: the session is always recorded from its first frame, since a replay has
// to start where the session started to reach the same state. --record writes it at the end, F9
// writes it when pressed a second time (and at the end, when a recording is still on).
class SessionRecording {
public:
  SessionRecording(const Options& o, desktop::DesktopApp& window)
      : options_(o), window_(window), profile_(PreferencesStore::Shared().AllEntries()) {
    // What the command line did to the profile is in the profile the recording starts from.
    options_.setInts.clear();
    options_.setFloats.clear();
    options_.setStrings.clear();
    options_.resetProfile = false;
    options_.tempData = false;  // the profile options bring their own
    recorder_.SpillTo(DataFolders::Data());  // hours of a window's frames stay off the memory
  }
  InputRecorder& recorder() { return recorder_; }

  /// F9: starts marking a recording, or saves the one that is on.
  void Toggle() {
    if (!f9Path_.empty()) return Stop();
    if (!recorder_.complete()) {  // the error line said why when it happened
      Debug::Log("Recording: F9 cannot save this session, whose recording stopped (see the error above)");
      window_.SetNote("Recording not possible (see the log)");
      noteUntil_ = Clock::now() + std::chrono::seconds(3);
      return;
    }
    std::error_code ec;
    const std::string folder = DataFolders::Data() + "/recordings";
    std::filesystem::create_directories(folder, ec);
    f9Path_ = desktop::DesktopApp::StampedPath(folder, "shiftform", ".input");
    Debug::Log("Recording: F9 again saves the session to " + f9Path_);
    window_.SetNote("Recording - F9 saves it");
    noteUntil_ = {};
  }
  /// Writes the session so far to `path`; false (logged) when it cannot.
  bool Write(const std::string& path) {
    recorder_.ClearStartOptions();
    recorder_.AddRunStartOptions(options_, recorder_.windowFrames(), false);
    recorder_.AddProfileStartOptions(profile_);
    std::string error;
    if (recorder_.Write(path, error)) return true;
    Debug::LogError("Recording not saved: " + error);
    return false;
  }
  /// Once a frame: hides the note a while after a save.
  void Tick() {
    if (noteUntil_ != Clock::time_point{} && Clock::now() >= noteUntil_) {
      window_.SetNote("");
      noteUntil_ = {};
    }
  }
  /// At the end of the session; false when --record's file could not be written (logged).
  bool Finish() {
    if (!f9Path_.empty()) Stop();
    if (options_.recordFile.empty()) return true;
    if (!Write(options_.recordFile)) return false;
    Debug::Log("Recording saved: " + options_.recordFile + " (" + std::to_string(recorder_.windowFrames()) + " frames)");
    return true;
  }

private:
  using Clock = std::chrono::steady_clock;
  void Stop() {
    const std::string path = std::exchange(f9Path_, "");
    const bool saved = Write(path);
    if (saved)
      Debug::Log("Recording saved: " + path + " (" + std::to_string(recorder_.windowFrames()) +
                 " frames from the session's start; replay it with shiftform --headless --input FILE)");
    window_.SetNote(saved ? "Recording saved in recordings/" : "Recording not saved (see the log)");
    noteUntil_ = Clock::now() + std::chrono::seconds(3);
  }

  Options options_;
  desktop::DesktopApp& window_;
  std::vector<PreferencesStore::Entry> profile_;  // as the session started
  InputRecorder recorder_;
  std::string f9Path_;
  Clock::time_point noteUntil_{};
};

}  // namespace

int RunDesktop(GameApp& app) {
  const Options& o = app.options();
  if (!o.recordFile.empty()) {  // a session must not be played through only to lose its recording
    std::string error;
    if (!InputRecorder{}.Write(o.recordFile, error)) {
      std::fprintf(stderr, "shiftform: %s\n", error.c_str());
      return 2;
    }
  }
  const desktop::DesktopOptions dopts = desktop::DesktopStartOptions(DeviceOptions::Current().display, o);
  desktop::DesktopApp window;
  desktop::ProgramBinaryCache::Enable(DataFolders::Data() + "/shaders");  // linked shaders kept for the next start
  if (!window.Open(dopts)) return -1;
  desktop::DesktopWindowControl windowControl(window);
  Application::SetHeadless(false);
  desktop::AudioOutput sound;  // opened once the first picture is up, on a worker: finding a device can take a tenth of a second

  SessionRecording recording(o, window);  // the profile as the session starts
  recording.recorder().AttachNetworkTape();  // what the network answered, from the session's start
  World& world = app.CreateWorld();
  DesktopInputSource source(window.Input(), world);
  recording.recorder().Add(&source);
  // The bot plays alongside the keyboard and mouse; the window closes once its level has ended.
  std::unique_ptr<BotPlayer> bot;
  if (o.bot) {
    bot = std::make_unique<BotPlayer>(world);
    if (o.botLoop) bot->KeepPlayingAfterEachLevel([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
    recording.recorder().Add(bot.get());
  }
  auto attract = std::make_unique<AttractMode>(world, recording.recorder());  // the player's input is what is recorded
  Input::AddSource(attract.get());
  int displayWidth = 0, displayHeight = 0;
  RunStats stats(o.statsEvery);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  int benched = 0;  // frames shown and counted by the bench report
  desktop::BenchReport bench(o.benchFrames);
  window.WorkCounter().SetEnabled(o.benchFrames > 0);
  bool focused = true;
  while (!Application::quitRequested()) {
    if (!window.PollEvents()) break;
    if (window.TakeRecordToggle()) recording.Toggle();
    recording.Tick();
    const auto now = Clock::now();
    // A long stall (window dragged, debugger) must not become one giant simulation step.
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
    last = now;

    const PointerInput playerPointer = window.Input().ToPointer();
    if (window.Input().focused != focused) {  // the level pauses; the speakers go quiet meanwhile
      focused = window.Input().focused;
      sound.SetMuted(!focused);
      world.SendApplicationFocus(focused);
    }
    int w = 0, h = 0;
    window.GetWindow().DrawableSize(w, h);
    if (w != displayWidth || h != displayHeight) {  // the ad networks size banners from the screen
      displayWidth = w;
      displayHeight = h;
      DeviceDisplay::Set(w, h, static_cast<float>(w), 1.f);
    }
    recording.recorder().RecordWindowFrame(dt, playerPointer, focused, w, h);
    const PointerInput pointer = attract->FilterPointer(playerPointer);

    ++frames;
    world.Step(dt, [&] {
      // A full-screen ad sits over the game: it takes the pointer first.
      if (frames == 1) desktop::StartTimeline::Mark("first frame's logic");
      if (!AdOverlayView::HandlePointer(pointer)) UiSystem::Of(world).ProcessPointer(pointer);
      RenderFrame frame = RenderFrameBuilder::Build(world);
      UiDrawList ui;
      UiSystem::Of(world).BuildDrawList(ui);
      AdOverlayView::Draw(ui);
      // Shown by Present() once the next frame has run, while the raster threads draw it.
      window.Submit(std::move(frame), std::move(ui));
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
    if (!source.offeredKey().empty()) recording.recorder().RecordOfferedKey(source.offeredKey());
    const bool shown = window.Present();
    stats.AddFrame(world, std::chrono::duration<double>(Clock::now() - now).count());
    if (o.benchFrames > 0 && shown) {
      bench.Add(std::chrono::duration<double>(Clock::now() - now).count(), window.LastFrameStats());
      ++benched;
    }
    if (frames == 1) {
      sound.SetMuted(!focused);
      sound.OpenInBackground();
    }
    if ((o.quitAfter > 0 && frames >= o.quitAfter) || (o.benchFrames > 0 && benched >= o.benchFrames)) Application::Quit();
    if (bot && bot->finished() && !bot->keepsPlaying()) Application::Quit();
  }
  window.Finish();  // the last frame goes on screen too
  if (o.benchFrames > 0) bench.Print(stdout, world.activeSceneName(), window.WorkCounter());
  Input::RemoveSource(attract.get());
  int status = 0;
  if (!o.dumpFile.empty() && !WriteJsonFile(o.dumpFile, DumpState(world))) status = 2;
  attract.reset();  // a demo still running puts the profile back
  if (!recording.Finish()) status = 2;
  if (bot) {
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
