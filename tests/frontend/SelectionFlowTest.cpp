// The way from the main menu into a level, played through the menu scene's buttons on a fresh
// profile: the player selection (stepping, prices, unlocking), the game type (challenge, the
// free mode and its video), the level selection (layout, the level video, locks) and the start
// of the gameplay scene with the chosen rig and level. The simulated ad networks come from
// rewarded-videos.json: only the video network's rewarded placement fills, quickly, and finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/Data.h"
#include "ads/Lovin_VNX.h"
#include "frontend/ItemSelectionMain.h"
#include "frontend/LevelSelection.h"
#include "level/levelManager.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/Reachability.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/Toasts.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/RemoteSettings.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

// Walks the selection screens button by button and checks, along the way, what is visible and what
// the profile stores. Each test begins with StartMenu, which throws away the world, the ad state
// and the Preferences object and loads the menu anew, so only stored values carry over from one
// run to the next. WaitForGameplay follows the change to the gameplay scene and sets gm for the
// checks made there. Rewards reach the profile through simulated videos, which need running frames
// both to load and to play.
constexpr int kRigs = 11;    // six transforming rigs and five creatures
constexpr int kLevels = 5;   // data/levels.json
const std::string kItems = "MenuCanvas/ItemSelection/";
const std::string kGameType = "MenuCanvas/GameTypePanel/";
const std::string kLevelList = "MenuCanvas/levelSelectionPannel/myscroll/Content/";

class SelectionFlowTest : public test::GameSceneTest {
protected:
  // StartMenu calls ResetAds again without loading this file a second time, so the networks'
  // behaviour has to come from the deployment settings and not from what ResetAds wipes.
  SelectionFlowTest() {
    ResetAds();
    Reachability::SetTestOverride(1);
    RemoteSettings::Reset();
    DeploymentSettings::Load(SHIFTFORM_SOURCE_DIR "/tests/frontend/rewarded-videos.json");
  }
  ~SelectionFlowTest() override {
    // The world goes first, while the services its objects use still hold their state; the
    // statements after it put back process-wide settings that would otherwise leak into the next
    // test.
    world.reset();
    ResetAds();
    Reachability::SetTestOverride(0);
    RemoteSettings::Reset();
    DeploymentSettings::SetCurrent({});
  }
  // All of this is static and outlives a World. Queued callbacks and reward handlers from the
  // screens of a former world could otherwise run against the next one, and adsCount would carry
  // over the former run's visits.
  static void ResetAds() {
    MainThreadQueue::Clear();
    AdMobNetwork::Reset();
    AppLovinSdk::Reset();
    VideoAdNetwork::Reset();
    AdOverlay::Clear();
    Toasts::Clear();
    AdMob_VNX::ResetForTests();
    AdsIds_VNX::adsCount = 0;
    Data::value = 0;
    Data::ClearRewardHandlers();
  }

  /// A new run of the game on the profile stored so far, started on the main menu, with the
  /// privacy notice accepted when it is up.
  void StartMenu() {
    world.reset();
    ResetAds();
    // Dropping the object makes the next Instance() start from the stored profile, as a restarted
    // game would. It happens with no world alive, and before the new scene asks for its values.
    Preferences::DropInstanceForTests();
    world = std::make_unique<World>();
    ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
    Run(2);
    if (Shown("MenuCanvas/Privacy_Panel")) Press("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
    ASSERT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  }
  void Press(const std::string& path) {
    ASSERT_TRUE(world->Click(path)) << path;
    Run(1);
  }
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.999)); }
  // A null result is read as hidden, so this depends on Find passing over inactive objects; the
  // checks that a panel has closed rest on it.
  bool Shown(const std::string& path) const { return world->Find(path) != nullptr; }
  std::string TextOf(const std::string& path) const {
    GameObject* o = world->Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  /// The rig on display, as its showroom entry names it ("Item 2 Crimson Fury").
  std::string RigOnShow() const {
    std::string out;
    // All active rigs are joined, so two on display at once give "Item 1 Vanguard + Item 2 Crimson
    // Fury" and none gives an empty text; either fails a comparison with a single name.
    for (const Ref<GameObject>& item : ItemSelectionMain::Instance->ItemsList)
      if (item && item->activeInHierarchy()) out += (out.empty() ? "" : " + ") + item->name();
    return out;
  }
  /// 'o' open, 'v' the video, 'l' locked, one letter per level row.
  std::string LevelLayout() const {
    std::string out;
    for (int k = 1; k <= kLevels; ++k) {
      const std::string row = kLevelList + "Level" + std::to_string(k);
      const bool lock = Shown(row + "/btnLocked"), video = Shown(row + "/VideoWatched");
      // A row that is hidden, or shows lock and video together, becomes '?', which no expected
      // layout contains. With LevelUnlock 1 the rows read "ovlll": level 1 open, level 2 for a
      // video, the rest locked.
      out += !Shown(row) ? '?' : lock && video ? '?' : lock ? 'l' : video ? 'v' : 'o';
    }
    return out;
  }
  void ToLevelSelection() {
    Press("MenuCanvas/MainMenu/btn_Play");
    Press(kItems + "Btnplay");
    Press(kGameType + "BtnChallengeMode");
  }
  /// Waits for the gameplay scene the wait notice's bar loads (about 6.4 s).
  void WaitForGameplay() {
    // The limit of 480 frames is 8 s, a margin over the bar's time; the loop stops at the first
    // frame with the new scene, and a load that takes too long fails the assertion instead of
    // hanging.
    for (int f = 0; f < 60 * 8 && world->activeSceneName() != "Main_Scene 1"; ++f) Run(1);
    ASSERT_EQ(world->activeSceneName(), "Main_Scene 1");
    Run(2);
    // The manager belongs to the scene just loaded. A test that calls StartMenu again destroys it
    // with the world and has to come through here before using gm.
    gm = MyGameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
};

TEST_F(SelectionFlowTest, PlayerSelectionStepsThroughEveryRigAndSellsTheLockedOnes) {
  StartMenu();
  Press("MenuCanvas/MainMenu/btn_Play");
  ASSERT_TRUE(Shown("MenuCanvas/ItemSelection"));
  EXPECT_FALSE(Shown("MenuCanvas/MainMenu"));
  EXPECT_EQ(RigOnShow(), "Item 1 Vanguard");
  EXPECT_TRUE(Shown(kItems + "Btnplay"));
  EXPECT_FALSE(Shown(kItems + "LockImage"));
  EXPECT_FALSE(Shown(kItems + "priceImg"));
  EXPECT_FALSE(Shown(kItems + "BtnUnLock"));

  Press(kItems + "btnNext");
  EXPECT_EQ(RigOnShow(), "Item 2 Crimson Fury");
  EXPECT_EQ(TextOf(kItems + "ItemName"), "Crimson Fury");
  EXPECT_TRUE(Shown(kItems + "LockImage"));
  EXPECT_EQ(TextOf(kItems + "priceImg/Price"), "2000");
  EXPECT_TRUE(Shown(kItems + "BtnUnLock"));
  EXPECT_FALSE(Shown(kItems + "Btnplay"));

  // Too few coins: the notice for 2 seconds, nothing spent.
  Preferences::Instance()->SetCoins(1999);
  Press(kItems + "BtnUnLock");
  EXPECT_TRUE(Shown(kItems + "noMoney"));
  // The press ran 1 frame and 1.9 s adds 114, so 115 of the notice's 120 have passed; the 9 frames
  // of the next wait take it to 124.
  RunSeconds(1.9);
  EXPECT_TRUE(Shown(kItems + "noMoney"));
  RunSeconds(0.15);
  EXPECT_FALSE(Shown(kItems + "noMoney"));
  EXPECT_EQ(Preferences::Instance()->Coins(), 1999);
  EXPECT_EQ(TextOf(kItems + "CoinBadge/TotalCoins"), "1999");
  EXPECT_EQ(Preferences::Instance()->UnlockedItems(), "0");

  // Exactly enough: the balance falls to 0 and the rig is the player's.
  Preferences::Instance()->SetCoins(2000);
  Press(kItems + "BtnUnLock");
  EXPECT_EQ(Preferences::Instance()->Coins(), 0);
  // The list holds zero-based indices, so the second rig is stored as 1, while Itemselected
  // further down counts from one and gives 2 for the same rig.
  EXPECT_EQ(Preferences::Instance()->UnlockedItems(), "0,1");
  EXPECT_TRUE(Shown(kItems + "Btnplay"));
  EXPECT_FALSE(Shown(kItems + "LockImage"));
  EXPECT_FALSE(Shown(kItems + "BtnUnLock"));
  EXPECT_EQ(TextOf(kItems + "CoinBadge/TotalCoins"), "0");

  // Next wraps round after the last rig; Previous from the first goes to the last.
  for (int k = 2; k < kRigs; ++k) Press(kItems + "btnNext");
  EXPECT_EQ(RigOnShow(), "Item 11 Hound");
  EXPECT_TRUE(Shown(kItems + "LockImage"));
  Press(kItems + "btnNext");
  EXPECT_EQ(RigOnShow(), "Item 1 Vanguard");
  Press(kItems + "btnPrev");
  EXPECT_EQ(RigOnShow(), "Item 11 Hound");
  Press(kItems + "btnNext");
  Press(kItems + "btnNext");
  EXPECT_EQ(RigOnShow(), "Item 2 Crimson Fury");
  EXPECT_TRUE(Shown(kItems + "Btnplay")) << "bought rigs stay unlocked";

  Press(kItems + "Btnplay");
  EXPECT_EQ(Preferences::Instance()->Itemselected(), 2);
  EXPECT_TRUE(Debug::Contains("Item Selected2"));
  EXPECT_TRUE(Shown("MenuCanvas/GameTypePanel"));
  EXPECT_FALSE(Shown("MenuCanvas/ItemSelection"));
  EXPECT_EQ(Errors(), "");
}

TEST_F(SelectionFlowTest, TheShowroomTurnsAndItsLightsFlicker) {
  StartMenu();
  Press("MenuCanvas/MainMenu/btn_Play");
  GameObject* item = ItemSelectionMain::Instance->ItemsList[0].get();
  GameObject* car = ItemSelectionMain::Instance->CarsList[0].get();
  GameObject* sign = world->Find(kItems + "Showroom/Sign");
  ASSERT_NE(sign, nullptr);
  const float item0 = item->transform()->eulerAngles().y, car0 = car->transform()->eulerAngles().y,
              sign0 = sign->transform()->eulerAngles().z;
  int lightsOff = 0;
  for (int f = 0; f < 120; ++f) {
    Run(1);
    // Only a frame with both lights out counts; off every other frame makes 60 of 120, and the
    // tolerance of 2 covers where the flicker starts.
    if (!Shown(kItems + "Showroom/light1") && !Shown(kItems + "Showroom/light2")) ++lightsOff;
  }
  // Takes the shorter way round the circle: from 350 to 10 the difference is 340, and the result
  // 20. A turn that wraps past 360 and one that runs backwards are thus judged alike.
  auto turned = [](float from, float to) {  // degrees, either way round
    const float d = std::fmod(std::abs(to - from), 360.f);
    return std::min(d, 360.f - d);
  };
  EXPECT_GT(turned(item0, item->transform()->eulerAngles().y), 5.f) << "the rig turns";
  EXPECT_GT(turned(car0, car->transform()->eulerAngles().y), 5.f) << "its car turns";
  EXPECT_GT(turned(sign0, sign->transform()->eulerAngles().z), 5.f) << "the sign turns";
  EXPECT_NEAR(lightsOff, 60, 2) << "the lights are off every other frame";
  EXPECT_TRUE(world->Find("MenuCanvas/ItemSelection/Showroom/ShowroomCamera"));
}

TEST_F(SelectionFlowTest, AChallengeLevelStartsTheGameplaySceneOnItWithTheChosenRig) {
  const struct {
    int levelUnlock;
    const char* layout;
    int press;
  } cases[] = {{1, "ovlll", 1}, {kLevels, "ooooo", 4}};
  for (const auto& c : cases) {
    // Set before StartMenu, which drops the Preferences object: the values reach the menu only
    // through the stored profile. Index 6 in the list is "Item 7 Robo", six steps from the first
    // rig.
    Preferences::Instance()->SetLevelUnlock(c.levelUnlock);
    Preferences::Instance()->SetUnlockedItems("0,6");
    StartMenu();
    Press("MenuCanvas/MainMenu/btn_Play");
    for (int k = 0; k < 6; ++k) Press(kItems + "btnNext");
    ASSERT_EQ(RigOnShow(), "Item 7 Robo");
    Press(kItems + "Btnplay");
    Press(kGameType + "BtnChallengeMode");
    EXPECT_EQ(Preferences::Instance()->GameMode(), 2);
    ASSERT_TRUE(Shown("MenuCanvas/levelSelectionPannel"));
    EXPECT_FALSE(Shown("MenuCanvas/GameTypePanel"));
    EXPECT_EQ(LevelLayout(), c.layout) << "LevelUnlock " << c.levelUnlock;
    EXPECT_EQ(TextOf("MenuCanvas/levelSelectionPannel/SelectLevelText"), "Downtown Patrol");
    EXPECT_TRUE(Shown("MenuCanvas/levelSelectionPannel/Interstitial")) << "the first visit calls the ad trigger";

    const std::string level = std::to_string(c.press);
    // Only the second case, level 4, takes this way. Two presses down put the list at 0.5; the up
    // and down after them use the other arrow too before the row is clicked.
    if (c.press > 2) {
      // The lower rows are reached with the arrow.
      Press("MenuCanvas/levelSelectionPannel/ScrollDownButton");
      Press("MenuCanvas/levelSelectionPannel/ScrollDownButton");
      EXPECT_NEAR(LevelSelection::Instance->myscroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
      Press("MenuCanvas/levelSelectionPannel/ScrollUpButton");
      Press("MenuCanvas/levelSelectionPannel/ScrollDownButton");
    }
    Press(kLevelList + "Level" + level);
    EXPECT_EQ(Preferences::Instance()->Level(), c.press);
    EXPECT_TRUE(Shown("MenuCanvas/pleaseWaitPannel"));
    WaitForGameplay();
    EXPECT_EQ(Preferences::Instance()->Level(), c.press);
    GameObject* robo = world->Find("Creature Robo");
    ASSERT_NE(robo, nullptr) << "the chosen rig plays";
    EXPECT_EQ(gm->TrasformerPlayers[6].get(), robo);
    auto* lm = world->FindObjectOfType<levelManager>();
    ASSERT_NE(lm, nullptr);
    // Levels are numbered from one and the array from zero: a press on 4 leaves index 3 active and
    // the other four off.
    for (int k = 0; k < kLevels; ++k)
      EXPECT_EQ(lm->Levels[k]->activeSelf(), k == c.press - 1) << "level " << k + 1 << " of a press on " << c.press;
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(SelectionFlowTest, RewardedVideosPayCoinsOpenTheNextLevelAndTheFreeModeForGood) {
  StartMenu();
  RunSeconds(0.5);  // the video network has loaded its rewarded video
  ASSERT_TRUE(VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement));
  Press("MenuCanvas/MainMenu/btn_Play");
  Press(kItems + "BtnRewardedVideo");
  RunSeconds(1.0);
  EXPECT_EQ(Preferences::Instance()->Coins(), 50);
  EXPECT_EQ(TextOf(kItems + "CoinBadge/TotalCoins"), "50");

  Press(kItems + "Btnplay");
  EXPECT_TRUE(Shown(kGameType + "BtnFreeModeVideo"));
  EXPECT_FALSE(Shown(kGameType + "BtnFreeMode"));
  // The placement needs time to load its next video after a show; without this wait the press
  // could find none ready.
  RunSeconds(0.5);
  Press(kGameType + "BtnFreeModeVideo");
  RunSeconds(1.0);
  EXPECT_EQ(Preferences::Instance()->FreeModeVideo(), 1);
  EXPECT_TRUE(Shown(kGameType + "BtnFreeMode"));
  EXPECT_FALSE(Shown(kGameType + "BtnFreeModeVideo"));
  EXPECT_TRUE(Debug::Contains("Video Watched"));

  Press(kGameType + "BtnChallengeMode");
  EXPECT_EQ(LevelLayout(), "ovlll");
  Press(kLevelList + "Level3/btnLocked");
  EXPECT_TRUE(Shown("MenuCanvas/levelSelectionPannel/MessagePannel"));
  EXPECT_EQ(Preferences::Instance()->Level(), 1) << "a locked level is not picked";
  RunSeconds(2.05);
  EXPECT_FALSE(Shown("MenuCanvas/levelSelectionPannel/MessagePannel"));
  RunSeconds(0.5);
  Press(kLevelList + "Level2/VideoWatched");
  RunSeconds(1.0);
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
  // LevelUnlock rose to 2, so level 2 opens and the video offer moves on to level 3.
  EXPECT_EQ(LevelLayout(), "oovll");

  // A new run: the free mode is open from the start and plays at once.
  StartMenu();
  Press("MenuCanvas/MainMenu/btn_Play");
  Press(kItems + "Btnplay");
  EXPECT_TRUE(Shown(kGameType + "BtnFreeMode"));
  EXPECT_FALSE(Shown(kGameType + "BtnFreeModeVideo"));
  // Click is called without the frame Press would add, so the stored mode is read before the scene
  // changes in the following frame.
  ASSERT_TRUE(world->Click(kGameType + "BtnFreeMode"));
  EXPECT_EQ(Preferences::Instance()->GameMode(), 1);
  Run(1);
  EXPECT_EQ(world->activeSceneName(), "Main_Scene 1") << "the free mode loads straight away";
  EXPECT_EQ(Errors(), "");
}

TEST_F(SelectionFlowTest, BackLeadsOneScreenUpFromEverySelectionScreen) {
  StartMenu();
  ToLevelSelection();
  ASSERT_TRUE(Shown("MenuCanvas/levelSelectionPannel"));
  Press("MenuCanvas/levelSelectionPannel/btn_back");
  EXPECT_TRUE(Shown("MenuCanvas/GameTypePanel"));
  EXPECT_FALSE(Shown("MenuCanvas/levelSelectionPannel"));
  Press(kGameType + "BtnBack");
  EXPECT_TRUE(Shown("MenuCanvas/ItemSelection"));
  EXPECT_FALSE(Shown("MenuCanvas/GameTypePanel"));
  Press(kItems + "BtnMianMenu");
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  EXPECT_FALSE(Shown("MenuCanvas/ItemSelection"));
  EXPECT_EQ(Preferences::Instance()->GameMode(), 2) << "Back keeps the chosen mode";
  ToLevelSelection();
  EXPECT_EQ(LevelSelection::Instance->activations(), 2);

  // The gamepad's B (and Escape) is Back on every selection screen.
  auto cancel = [&] {
    // One frame down and one frame up, so a second call begins from a released button.
    Input::SetButton("Cancel", true);
    Run(1);
    Input::SetButton("Cancel", false);
    Run(1);
  };
  cancel();
  EXPECT_TRUE(Shown("MenuCanvas/GameTypePanel"));
  cancel();
  EXPECT_TRUE(Shown("MenuCanvas/ItemSelection"));
  Press(kItems + "btnNext");
  Press(kItems + "BtnUnLock");
  ASSERT_TRUE(Shown(kItems + "noMoney"));
  cancel();  // the notice lets Back through: it covers nothing
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
}

}  // namespace
