// What a player sees of the ads, drawn by the desktop front end (under Xvfb): the native ad card
// with its pictures, an interstitial and a rewarded video with its skip control. With
// SHIFTFORM_SHOT_DIR set, the pictures are kept there (docs/ holds the ones in the README).
#include <gtest/gtest.h>

#include "app/desktop/AdOverlayView.h"
#include "level/MyGameManager.h"
#include "platform/ui/Image.h"
#include "profile/Preferences.h"
#include "support/AdScenes.h"
#include "support/SceneLookTest.h"

namespace sf {
namespace {

class AdsLookTest : public test::SceneLookTest {
protected:
  void TearDown() override {
    SceneLookTest::TearDown();
    test::AdScenes::Reset();
  }
  /// Like Shot(), with the full-screen ad and the banners drawn over the game as the desktop does.
  desktop::ImagePixels ShotWithAds(const std::string& name) {
    app_.PollEvents();
    const RenderFrame frame = RenderFrameBuilder::Build(*world);
    UiDrawList ui;
    UiSystem::Of(*world).BuildDrawList(ui);
    app::AdOverlayView::Draw(ui);
    app_.Draw(frame, ui);
    desktop::ImagePixels img = app_.ReadPixels();
    app_.Present();
    if (const char* keep = std::getenv("SHIFTFORM_SHOT_DIR")) desktop::ImageFile::SavePng(std::string(keep) + "/" + name, img);
    return img;
  }
  void Play(const std::string& overlay) {
    ASSERT_TRUE(test::AdScenes::PlayLevelOne(world, overlay));
    gm = MyGameManager::Instance.get();
  }

  void RunSeconds(float s) { Run(static_cast<int>(s * 60.f + 0.5f)); }
  /// The design-frame point (x, y) in the window's picture.
  static glm::u8vec4 At(const desktop::ImagePixels& img, float x, float y) {
    return img.At(static_cast<int>(x * img.width / 1280.f), static_cast<int>(y * img.height / 720.f));
  }

  test::AdScenes ads_;
};

TEST_F(AdsLookTest, TheMainMenusNativeCardItsInterstitialAndARewardedVideo) {
  ASSERT_TRUE(test::AdScenes::StartTheGame(world, SHIFTFORM_SOURCE_DIR "/data/ads-always.json"));
  RunSeconds(0.5);
  ASSERT_EQ(test::AdScenes::OnScreen(), "") << "the first visit of a run is ad-free";
  const auto menu = ShotWithAds("native-ad-menu.png");
  // The card's picture: the ad's own dusk-blue to orange artwork, not a flat placeholder.
  const auto top = At(menu, 1060.f, 242.f);
  const auto bottom = At(menu, 1060.f, 385.f);
  EXPECT_GT(top.z, top.x) << "blue at the top of the picture";
  EXPECT_GT(bottom.x, bottom.z) << "orange towards its bottom";

  ASSERT_TRUE(world->Click("MenuCanvas/MainMenu/btn_help"));
  Run(1);
  ASSERT_TRUE(world->Click("MenuCanvas/helpScreenPanel/help_Back"));
  RunSeconds(1.0);
  ASSERT_EQ(test::AdScenes::OnScreen(), "AdMob interstitial");
  const auto inter = ShotWithAds("ad-interstitial.png");
  const auto backdrop = At(inter, 100.f, 100.f);
  EXPECT_LT(backdrop.x + backdrop.y + backdrop.z, 120) << "the ad covers the menu with its dark backdrop";
  const DesignRect close = app::AdOverlayView::ControlRect();
  const auto control = At(inter, close.x + close.width * 0.5f, close.y + 4.f);
  EXPECT_GT(control.x + control.y + control.z, 500) << "the light Close control";
  RunSeconds(3.1);

  ASSERT_TRUE(world->Click("MenuCanvas/MainMenu/btn_Play"));
  RunSeconds(3.1);  // the selection screen's interstitial runs out
  ASSERT_TRUE(world->Click("MenuCanvas/ItemSelection/BtnRewardedVideo"));
  RunSeconds(1.0);
  ASSERT_EQ(test::AdScenes::OnScreen(), "AdMob rewarded");
  const auto rewarded = ShotWithAds("ad-rewarded.png");
  const auto skip = At(rewarded, close.x + close.width * 0.5f, close.y + 4.f);
  EXPECT_GT(skip.x + skip.y + skip.z, 500) << "the Skip control";
}

TEST_F(AdsLookTest, ThePausePanelsVideoAdAndNativeCard) {
  Play("ads-always.json");
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  Run(3);
  ASSERT_EQ(test::AdScenes::OnScreen(), "Video ads video");
  RunSeconds(4.5);  // the ad runs out: the pause panel with the native card
  ASSERT_EQ(test::AdScenes::OnScreen(), "");
  const auto paused = ShotWithAds("native-ad-pause.png");
  const auto top = At(paused, 1060.f, 262.f);
  const auto bottom = At(paused, 1060.f, 405.f);
  EXPECT_GT(top.z, top.x);
  EXPECT_GT(bottom.x, bottom.z);
}

}  // namespace
}  // namespace sf
