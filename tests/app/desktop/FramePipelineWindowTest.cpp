// The window loop hands each frame over with Submit() and shows it one Present() later, once the
// next frame's CPU work is done: every picture that reaches the screen, and every screenshot taken
// on the way, is the one Draw() makes of the same frame on its own. The frames are a player's
// first moments in level 1: the briefing, then walking off down the street (the minimap and the
// kept shadow map follow), with a frame under a full-screen card in between. Under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneLookTest.h"

namespace {

using namespace sf;
namespace fs = std::filesystem;
using desktop::ImagePixels;

class FramePipelineWindowTest : public test::SceneLookTest {
protected:
  struct Frame {
    RenderFrame frame;
    UiDrawList ui;
  };

  void SetUp() override {
    test::SceneLookTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    frames_ = PlayedFrames();
    whole_ = DrawnWhole();
  }

  std::vector<Frame> PlayedFrames() {
    StoreProfile(2, 1, 1);
    EXPECT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    Run(90);
    std::vector<Frame> out;
    const auto take = [&] {
      Frame f{RenderFrameBuilder::Build(*world), {}};
      UiSystem::Of(*world).BuildDrawList(f.ui);
      out.push_back(std::move(f));
    };
    take();
    EXPECT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
    Input::SetAxis("Vertical", 1.f);
    for (int i = 0; i < 10; ++i) {
      Run(4);
      take();
      if (i == 4) {  // a loading card over the world, then the street again
        Frame card = out.back();
        card.ui.AddRect(DesignRect::Frame(), {0.1f, 0.1f, 0.15f, 1.f});
        out.push_back(std::move(card));
      }
    }
    Input::SetAxis("Vertical", 0.f);
    return out;
  }

  // A window opened afresh, with nothing kept from earlier frames.
  void Reopen() {
    app_.Close();
    desktop::DesktopOptions options;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options));
  }

  std::vector<ImagePixels> DrawnWhole() {
    Reopen();
    std::vector<ImagePixels> out;
    for (const Frame& f : frames_) {
      app_.PollEvents();
      app_.Draw(f.frame, f.ui);
      out.push_back(app_.ReadPixels());
      wholeStats_.push_back(app_.LastFrameStats());
      app_.Present();
    }
    return out;
  }

  // Presses F12 as a player does: the screenshot of the next frame composed.
  static void PressF12() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = SDL_SCANCODE_F12;
      e.key.keysym.sym = SDLK_F12;
      SDL_PushEvent(&e);
    }
  }
  // The screenshots F12 wrote since the last call, oldest first.
  std::vector<fs::path> NewScreenshots() {
    std::vector<fs::path> fresh;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(desktop::DesktopApp::ScreenshotFolder(), ec))
      if (seen_.insert(entry.path()).second) fresh.push_back(entry.path());
    return fresh;
  }

  static int Differing(const ImagePixels& a, const ImagePixels& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
      n += !std::equal(a.rgba.begin() + i, a.rgba.begin() + i + 3, b.rgba.begin() + i);
    return n;
  }

  std::vector<Frame> frames_;
  std::vector<ImagePixels> whole_;  ///< each frame as Draw() makes it
  std::vector<desktop::DesktopApp::FrameStats> wholeStats_;  ///< and its counts
  std::set<fs::path> seen_;
};

// F12 pressed at every frame of the loop: each frame on screen, the last one too (shown by
// Finish()), is written once, in order, and is the picture Draw() makes of it; the counts after
// each Present() that showed a frame are that frame's.
TEST_F(FramePipelineWindowTest, EveryFrameShownIsTheFrameDrawnWhole) {
  Reopen();
  std::vector<fs::path> shots;
  int shown = 0;
  for (const Frame& f : frames_) {
    PressF12();
    app_.PollEvents();
    app_.Submit(f.frame, f.ui);
    const bool showed = app_.Present();
    const std::vector<fs::path> fresh = NewScreenshots();
    ASSERT_LE(fresh.size(), 1u) << "one frame composed at a time";
    shots.insert(shots.end(), fresh.begin(), fresh.end());
    if (!showed) continue;
    const auto& stats = app_.LastFrameStats();
    const auto& expected = wholeStats_[static_cast<size_t>(shown)];
    EXPECT_EQ(stats.DrawCalls(), expected.DrawCalls()) << "frame " << shown;
    EXPECT_EQ(stats.world.instances, expected.world.instances) << "frame " << shown;
    EXPECT_EQ(stats.world.shadowTriangles, expected.world.shadowTriangles) << "frame " << shown;
    EXPECT_EQ(stats.world.mapMeshes, expected.world.mapMeshes) << "frame " << shown;
    ++shown;
  }
  EXPECT_EQ(shown, static_cast<int>(frames_.size()) - 1) << "one frame is on its way at the end";
  PressF12();
  app_.PollEvents();
  app_.Finish();
  const std::vector<fs::path> last = NewScreenshots();
  shots.insert(shots.end(), last.begin(), last.end());

  ASSERT_EQ(shots.size(), frames_.size());
  for (size_t i = 0; i < shots.size(); ++i)
    EXPECT_EQ(Differing(desktop::ImageFile::Load(shots[i].string()), whole_[i]), 0) << "frame " << i;
}

// A screenshot saved in the middle of the loop (--screenshot-after) is the frame just submitted,
// composed, wherever the frames on their way stand: the first frame, the one submitted while
// nothing was on its way, the card, the two after it (each right after a saved one) and the last.
TEST_F(FramePipelineWindowTest, ScreenshotInTheLoopIsTheFrameJustSubmitted) {
  Reopen();
  const size_t last = frames_.size() - 1;
  const std::set<size_t> saved = {0, 1, 6, 7, 8, last};
  const std::string folder = dir_ + "/saved";
  for (size_t i = 0; i < frames_.size(); ++i) {
    app_.PollEvents();
    app_.Submit(frames_[i].frame, frames_[i].ui);
    if (saved.count(i)) {
      const std::string path = folder + "/frame-" + std::to_string(i) + ".png";
      ASSERT_TRUE(app_.SaveScreenshot(path));
      EXPECT_EQ(Differing(desktop::ImageFile::Load(path), whole_[i]), 0) << "frame " << i;
    }
    app_.Present();
  }
}

}  // namespace
