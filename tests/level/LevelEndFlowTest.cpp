// The end of a level in the real gameplay scene, clicked through as a player does: the complete
// panel comes 2.5 s after the last enemy with the sound back on, the rate panel's buttons, the
// banner the remote setting asks for and the main menu removes, and the transform sound of the
// car turning back into the robot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdMob_VNX.h"
#include "platform/audio/AudioSource.h"
#include "platform/net/OpenAddress.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/RemoteSettings.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

// Ends a level by destroying its enemies instead of fighting them, then runs a counted number of
// frames and checks the panels, sound, banner and opened addresses. The opener variable, the
// opened list, the banner pointer and the settings are process-wide, so the constructor prepares
// the first three and the destructor puts all of them back. WinLevel returns once GameEnd is set,
// before the complete panel is up; a test that wants the panel must run more frames, for instance
// 180, which is 3 s against the 2.5 s delay.
class LevelEndFlowTest : public test::GameSceneTest {
protected:
  LevelEndFlowTest() {
    ::setenv("SHIFTFORM_OPENER", "true", 1);
    OpenAddress::ClearOpened();
    AdMob_VNX::bannerView = nullptr;
  }
  ~LevelEndFlowTest() override {
    // Waits for openers still running before the record is cleared and the variable they were
    // started under is removed.
    OpenAddress::WaitForOpeners(2000);
    OpenAddress::ClearOpened();
    ::unsetenv("SHIFTFORM_OPENER");
    DeploymentSettings::SetCurrent({});
    RemoteSettings::Reset();
    AdMob_VNX::bannerView = nullptr;
  }
  // Clears level 1 of every enemy and waits for the complete panel.
  void WinLevel() {
    for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
    for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
    // The win is noticed in the frames that follow the destruction, so GameEnd is checked only
    // after them.
    Run(2);
    ASSERT_TRUE(MyGameManager::GameEnd);
  }
  bool Shown(const char* path) const {
    GameObject* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(LevelEndFlowTest, CompletePanelComesAfterTwoAndAHalfSecondsWithTheSoundOn) {
  PlayPastBriefing(2, 1, 1);
  WinLevel();
  // With the 2 frames of WinLevel this makes 142, short of the 150 that are 2.5 s; the next 20
  // bring it to 162.
  Run(140);  // about 2.4 s after the last enemy
  EXPECT_FALSE(Shown("GameCanvas/LevelComplete")) << "the wreck is watched for 2.5 s first";
  Run(20);
  ASSERT_TRUE(Shown("GameCanvas/LevelComplete"));
  Run(2);
  EXPECT_FALSE(AudioListener::pause()) << "the panel's own sounds are heard";
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelEndFlowTest, RateNowOpensTheStorePageAndEitherButtonClosesTheRatePanel) {
  DeploymentSettings::SetCurrent(DeploymentSettings::FromText(
      R"({"storeAppDetailsUrl": "https://store.example.com/details", "packageId": "com.shiftform.game"})", "test"));
  PlayPastBriefing(2, 1, 1);
  WinLevel();
  Run(180);
  for (const char* button : {"btnRate", "btnLater"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(world->Click("GameCanvas/LevelComplete/Card/btnRateUs"));
    Run(1);
    ASSERT_TRUE(Shown("GameCanvas/RateUsPanel"));
    ASSERT_TRUE(world->Click(std::string("GameCanvas/RateUsPanel/Card/") + button));
    Run(1);
    EXPECT_FALSE(Shown("GameCanvas/RateUsPanel"));
    EXPECT_TRUE(Shown("GameCanvas/LevelComplete"));
  }
  // Both buttons were pressed by now, so a single entry shows that only btnRate opened something.
  // The address is the configured page with the package id added as id.
  EXPECT_EQ(OpenAddress::Opened(),
            std::vector<std::string>{"https://store.example.com/details?id=com.shiftform.game"})
      << "Rate now opens the store page, Later nothing";
}

TEST_F(LevelEndFlowTest, BannerFollowsTheRemoteSettingAndTheMainMenuRemovesIt) {
  for (bool bannerView : {false, true}) {
    SCOPED_TRACE(bannerView);
    AdMob_VNX::bannerView = nullptr;
    const std::string source = dir_ + "/remote.json";
    std::ofstream(source, std::ios::trunc) << R"({"BannerView": )" << (bannerView ? "true" : "false") << "}";
    RemoteSettings::Start(source);
    PlayPastBriefing(2, 1, 1);
    // A copy taken now can still be asked isDestroyed after the menu may have changed the static
    // pointer.
    const auto banner = AdMob_VNX::bannerView;
    EXPECT_EQ(banner != nullptr, bannerView) << "requested only when the setting is on";
    if (!banner) continue;
    WinLevel();
    Run(180);
    ASSERT_TRUE(world->Click("GameCanvas/LevelComplete/Card/btnMenu"));
    Run(2);
    EXPECT_TRUE(banner->isDestroyed()) << "the menus show no banner";
  }
}

TEST_F(LevelEndFlowTest, CarTurningBackIntoTheRobotPlaysTheTransformSound) {
  PlayPastBriefing(2, 1, 1);
  Input::SetKey(KeyCode::E, true);
  Run(1);
  Input::SetKey(KeyCode::E, false);
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  auto* source = gm->gameObject()->GetComponent<AudioSource>();
  // Silenced first, so playing right after the click, with no frame in between, can only come from
  // the change back.
  source->Stop();
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnToRobot"));
  EXPECT_TRUE(source->isPlaying());
  ASSERT_NE(source->clip, nullptr);
  EXPECT_EQ(source->clip->name(), "Transform");
}

}  // namespace
