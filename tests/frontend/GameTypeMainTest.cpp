/*
 * Builds the game type screen by hand in a bare world and checks what its buttons do outside the
 * screen. Each test calls a button handler directly, lets frames run where the result needs time,
 * and reads the outcome from the stored preferences, the buttons' active flags, the debug record
 * or the list of opened addresses. The video networks, the settings and the preferences are not
 * part of the world, so replacing the world alone does not give a clean start.
 */
#include "frontend/GameTypeMain.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/net/OpenAddress.h"

namespace sf {
namespace {

class GameTypeMainTest : public test::AdsTest {
protected:
  // The free mode button starts inactive and its video button active, so FreeModeOpenOnScreen
  // turns true only if the screen itself swaps the two.
  void Build() {
    GameObject* panel = world->Create("GameTypePanel");
    screen = panel->AddComponent<GameTypeMain>();
    screen->GameTypePanel = panel;
    screen->btnFreeMode = world->Create("btnFreeMode", panel);
    screen->btnFreeMode->SetActive(false);
    screen->btnFreeModeVideo = world->Create("btnFreeModeVideo", panel);
    Run(1);
  }
  bool FreeModeOpenOnScreen() const { return screen->btnFreeMode->activeSelf() && !screen->btnFreeModeVideo->activeSelf(); }
  GameTypeMain* screen = nullptr;
};

TEST_F(GameTypeMainTest, TheVideoNetworksAnswerDecidesWhetherTheFreeModeOpens) {
  const struct {
    const char* outcome;
    int freeModeVideo;
    const char* log;
  } cases[] = {{"finished", 1, "Video Watched"},
               {"skipped", 0, "The ad was skipped before reaching the end."},
               {"failed", 0, "The ad failed to be shown."}};
  for (const auto& c : cases) {
    // The outcome sits in the settings text, so the settings are replaced before Initialize, once
    // for each case.
    ResetNetworks();
    ResetClassWide();
    Preferences::Instance()->SetFreeModeVideo(0);
    Debug::ClearRecord();
    world = std::make_unique<World>();
    UseSettings(Deployment("{}", "{}", std::string(R"({"rewardedVideo": {"loadDelay": 0.1, "showSeconds": 0.2, "rewardedOutcome": ")") +
                                           c.outcome + R"("}})"));
    VideoAdNetwork::Initialize("game-1", true);
    Build();
    // 0.3 s outlasts the load delay of 0.1 s, and the 0.5 s after the press outlasts the 0.2 s the
    // video shows.
    RunSeconds(0.3);
    ASSERT_TRUE(VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement)) << c.outcome;
    EXPECT_FALSE(FreeModeOpenOnScreen());

    screen->BtnFreeModeVideo();
    EXPECT_EQ(Data::value, GameTypeMain::kRewardCode);
    RunSeconds(0.5);
    EXPECT_EQ(Preferences::Instance()->FreeModeVideo(), c.freeModeVideo) << c.outcome;
    EXPECT_EQ(FreeModeOpenOnScreen(), c.freeModeVideo == 1) << c.outcome;
    EXPECT_TRUE(Debug::Contains(c.log)) << c.outcome;
  }
}

TEST_F(GameTypeMainTest, WithNoNetworkReadyTheVideoButtonChangesNothingButTheCode) {
  Build();
  screen->BtnFreeModeVideo();
  Run(5);
  // The code is stored although no video runs, so a stored code is no sign of a payment.
  EXPECT_EQ(Data::value, GameTypeMain::kRewardCode);
  EXPECT_EQ(Preferences::Instance()->FreeModeVideo(), 0);
  EXPECT_FALSE(FreeModeOpenOnScreen());
  EXPECT_TRUE(Toasts::History().empty()) << "this screen says nothing when no video is there";
}

TEST_F(GameTypeMainTest, RateAndPrivacyOpenTheDeploymentsPagesOrSayWhatIsMissing) {
  ::setenv("SHIFTFORM_OPENER", "true", 1);
  OpenAddress::ClearOpened();
  Build();
  screen->btn_Rate_Us();
  screen->MMPrivacyPolicy();
  EXPECT_TRUE(OpenAddress::Opened().empty());
  EXPECT_TRUE(Debug::Contains("name no store page"));
  EXPECT_TRUE(Debug::Contains("name no privacy-policy page"));

  // The screen is not rebuilt: the same handlers must pick up new settings when pressed.
  UseSettings(R"({"packageId": "com.example.game", "storeAppDetailsUrl": "https://store.example.com/details",
                  "privacyPolicyUrl": "https://example.com/privacy"})");
  screen->btn_Rate_Us();
  screen->MMPrivacyPolicy();
  EXPECT_EQ(OpenAddress::Opened(), (std::vector<std::string>{"https://store.example.com/details?id=com.example.game",
                                                             "https://example.com/privacy"}));
  OpenAddress::WaitForOpeners(5000);
  OpenAddress::ClearOpened();
  ::unsetenv("SHIFTFORM_OPENER");
}

}  // namespace
}  // namespace sf
