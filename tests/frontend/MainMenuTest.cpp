// The game's front door on the real scenes: the splash, the main menu and its pop-ups, the help
// screen and the outside links, driven by clicks on UI paths and by keys, as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/CheckInternetPing_Brasswick.h"
#include "ads/Data.h"
#include "ads/Lovin_VNX.h"
#include "ads/RewardedAdsController.h"
#include "frontend/HelpPages.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SceneSwitch_Brasswick.h"
#include "frontend/SwitchSplashScene.h"
#include "platform/kits/SceneLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputBindings.h"
#include "platform/kits/SoundManager.h"
#include "platform/net/OpenAddress.h"
#include "platform/net/Reachability.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/GameSceneTest.h"

namespace sf::test {
namespace {

constexpr const char* kMenu = "MenuCanvas/MainMenu";

// Plays the real scenes from the splash onwards. Opened addresses and the network answer are
// class-wide state, so the fixture resets both for the next test.
class MainMenuTest : public GameSceneTest {
protected:
  MainMenuTest() {
    ::setenv("SHIFTFORM_OPENER", "true", 1);  // addresses are recorded, nothing is opened
    OpenAddress::ClearOpened();
  }
  ~MainMenuTest() override {
    // Openers still running are waited for before the record is cleared and the variable that
    // redirects them is removed. Override 0 takes back a forced network answer, which the next
    // test would otherwise inherit.
    OpenAddress::WaitForOpeners(2000);
    OpenAddress::ClearOpened();
    ::unsetenv("SHIFTFORM_OPENER");
    Reachability::SetTestOverride(0);
  }
  /// The default start: the scene of build index 0, then frames until the menu has loaded.
  void StartTheGame() {
    // The scene is looked up by build index and its name checked afterwards, so a change in the
    // scene order fails here.
    const SceneInfo* first = World::FindScene(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world->LoadSceneNow(first->name));
    ASSERT_EQ(world->activeSceneName(), "Splash");
    RunSeconds(2.f);
    ASSERT_EQ(world->activeSceneName(), "MainMenu");
  }
  // Adding 0.5 rounds to the nearest frame. 1.9f * 60 may land just below 114, and a plain cast
  // would then drop a frame.
  void RunSeconds(float s) { Run(static_cast<int>(s * 60.f + 0.5f)); }
  bool Shown(const std::string& path) const {
    // A path that finds nothing counts as not shown. An active object under an inactive parent
    // does too, so a help page is not shown while the help screen is hidden.
    GameObject* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) const {
    GameObject* o = world->Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    // The marker text carries the path, so a failed comparison tells a missing object from a wrong
    // text.
    return t ? t->text : "<no text at " + path + ">";
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(world->Click(path)) << path;
    // The frame after the click lets the screen react before the test looks at it.
    Run(1);
  }
  // The key is down for one frame and up for the next, so pressing the same key again counts as a
  // new press. Shift goes down before the key and up after it, so the frame that sees the key sees
  // Shift too.
  void Press(KeyCode k, bool shift = false) {
    if (shift) Input::SetKey(KeyCode::LeftShift, true);
    Input::SetKey(k, true);
    Run(1);
    Input::SetKey(k, false);
    if (shift) Input::SetKey(KeyCode::LeftShift, false);
    Run(1);
  }
  void PressButton(const std::string& name) {
    Input::SetButton(name, true);
    Run(1);
    Input::SetButton(name, false);
    Run(1);
  }
  /// Path of the focused control relative to the menu canvas, "" when nothing has the focus.
  std::string Focused() const {
    Selectable* f = UiSystem::Of(*world).focused();
    // A focus that is held but not drawn also gives an empty string, so tests see only what a
    // player would see.
    return f && UiSystem::Of(*world).focusVisible() ? f->gameObject()->path() : "";
  }
  void AcceptPrivacy() { Click("MenuCanvas/Privacy_Panel/Card/PrivacyAccept"); }
};

TEST_F(MainMenuTest, FreshProfileMeetsThePrivacyNoticeOnceAcceptedItStaysAway) {
  StartTheGame();
  EXPECT_TRUE(Debug::Contains("Scene loaded: Splash"));
  EXPECT_TRUE(Shown(kMenu));
  EXPECT_TRUE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(TextAt("MenuCanvas/MainMenu/CoinBadge/TotalCoins"), "0");
  // The fallback is -1, so this holds only while the key is absent; a stored 0 would fail it.
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel", -1), -1) << "nothing stored before the answer";
  // The notice holds the screen: the menu's buttons below it take no click from the pointer.
  EXPECT_EQ(UiSystem::Of(*world).ReachableControls().size(), 2u) << "only the notice's two buttons";

  AcceptPrivacy();
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel"), 1);

  ASSERT_TRUE(world->LoadScene("MainMenu"));
  // LoadScene only asks for the change, which happens as frames run; the second frame lets the new
  // menu start.
  Run(2);
  EXPECT_TRUE(Shown(kMenu));
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(Errors(), "");
}

TEST_F(MainMenuTest, EveryStartOfTheMenuSetsItsQualityClockSoundAndCoins) {
  Preferences::Instance()->SetCoins(1234);
  // Quality, clock and sound are all set to values the menu must not keep, so the checks below
  // cannot pass on defaults. The splash also has to hand over although the clock was stopped
  // beforehand.
  GraphicsQuality::SetLevel(1);
  Time::setTimeScale(0.f);
  AudioListener::setPause(true);
  StartTheGame();
  EXPECT_EQ(GraphicsQuality::Level(), MainMenuScript::kMenuQuality);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_FALSE(AudioListener::pause());
  ASSERT_NE(SoundManager::currentMusic(), nullptr);
  EXPECT_EQ(SoundManager::currentMusic()->name(), "Menu music");
  EXPECT_TRUE(SoundManager::isMusicPlaying());
  EXPECT_EQ(TextAt("MenuCanvas/MainMenu/CoinBadge/TotalCoins"), "1234");
  ASSERT_NE(MainMenuScript::Instance.get(), nullptr);
  EXPECT_NE(MainMenuScript::Instance->clickSource(), nullptr) << "the second click's own source";
}

TEST_F(MainMenuTest, PersistentObjectsAreMadeOnceWhicheverSceneTheGameStartsOn) {
  // Counts each persistent type in a fixed order. A type added here also needs the 7 in the
  // expected vector raised.
  auto count = [&] {
    return std::vector<size_t>{world->FindObjectsOfType<AdsIds_VNX>(true).size(),
                               world->FindObjectsOfType<AdMob_VNX>(true).size(),
                               world->FindObjectsOfType<Lovin_VNX>(true).size(),
                               world->FindObjectsOfType<CheckInternetPing_Brasswick>(true).size(),
                               world->FindObjectsOfType<Data>(true).size(),
                               world->FindObjectsOfType<RewardedAdsController>(true).size(),
                               world->FindObjectsOfType<SoundManager>(true).size()};
  };
  const std::vector<size_t> once(7, 1u);
  StartTheGame();
  EXPECT_EQ(count(), once) << "splash, then the menu";
  EXPECT_TRUE(Debug::Contains("AdMob (simulated): initialised"));
  EXPECT_FALSE(Debug::Contains("The SDK is not initialised"));
  world->LoadScene("MainMenu");
  Run(2);
  EXPECT_EQ(count(), once) << "a second load of the menu";

  // A later scene started directly (--scene, a test) gets them too.
  world.reset();
  // The old world is destroyed before this line because the assignment alone would build the new
  // world while the old one and its persistent objects still existed.
  world = std::make_unique<World>();
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(2);
  EXPECT_EQ(count(), once);
  EXPECT_NE(RewardedAdsController::Instance.get(), nullptr);
  EXPECT_NE(CheckInternetPing_Brasswick::_instance.get(), nullptr);
}

TEST_F(MainMenuTest, ScreensOpenAndComeBackAndTheHelpReopensOnTheRobotPage) {
  StartTheGame();
  AcceptPrivacy();
  struct Way {
    const char* open;
    const char* screen;
    const char* back;
  };
  // Each entry is a round trip: the opening button must hide the menu, and the back button must
  // bring it back.
  for (const Way& w : {Way{"MenuCanvas/MainMenu/btn_Store", "MenuCanvas/StorePanel", "MenuCanvas/StorePanel/Store_Back"},
                       Way{"MenuCanvas/MainMenu/btn_help", "MenuCanvas/helpScreenPanel",
                           "MenuCanvas/helpScreenPanel/help_Back"}}) {
    Click(w.open);
    EXPECT_TRUE(Shown(w.screen)) << w.open;
    EXPECT_FALSE(Shown(kMenu)) << w.open;
    Click(w.back);
    EXPECT_FALSE(Shown(w.screen)) << w.back;
    EXPECT_TRUE(Shown(kMenu)) << w.back;
  }
  // Play leads on to the item selection, and the test returns by loading the menu afresh. The
  // privacy answer is already stored, so no notice blocks the clicks that follow.
  Click("MenuCanvas/MainMenu/btn_Play");
  EXPECT_TRUE(world->Find("MenuCanvas/ItemSelection")->activeSelf());
  EXPECT_FALSE(Shown(kMenu));
  ASSERT_TRUE(world->LoadScene("MainMenu"));
  Run(2);

  const std::string help = "MenuCanvas/helpScreenPanel/";
  Click("MenuCanvas/MainMenu/btn_help");
  EXPECT_TRUE(Shown(help + "Help_Robo"));
  Click(help + "btnHelp_Car");
  EXPECT_TRUE(Shown(help + "Help_Car"));
  EXPECT_FALSE(Shown(help + "Help_Robo"));
  // The help is left on the flight page, so the robot page found on reopening can only come from a
  // reset.
  Click(help + "btnHelp_Fly");
  EXPECT_TRUE(Shown(help + "Help_Fly"));
  EXPECT_FALSE(Shown(help + "Help_Car"));
  Click(help + "help_Back");
  Click("MenuCanvas/MainMenu/btn_help");
  EXPECT_TRUE(Shown(help + "Help_Robo")) << "leaving the help resets it to the robot page";
  EXPECT_FALSE(Shown(help + "Help_Fly"));
}

TEST_F(MainMenuTest, HelpPagesShowTheKeysAndButtonsOfTheBindingTable) {
  StartTheGame();
  AcceptPrivacy();
  Click("MenuCanvas/MainMenu/btn_help");
  // Every line of every page, as drawn, carries the keyboard and controller text of its action.
  for (const HelpPage& page : HelpPages::All()) {
    Click("MenuCanvas/helpScreenPanel/" + page.tab);
    std::string shown;
    // The control objects are numbered from 1 while the list counts from 0. Their texts are
    // joined, so a binding may stand on any line of its page.
    for (size_t i = 0; i < page.controls.size(); ++i)
      shown += TextAt("MenuCanvas/helpScreenPanel/" + page.field + "/Control" + std::to_string(i + 1)) + "\n";
    for (const HelpControl& c : page.controls) {
      // Lines without an action have no binding to compare, and the Vertical axis is left out of
      // the comparison.
      if (c.action.empty() || c.action == "Vertical") continue;
      EXPECT_NE(shown.find(InputBindings::KeyboardText(c.action)), std::string::npos) << page.field << ": " << c.what;
      const std::string pad = InputBindings::ControllerText(c.action);
      // An action without a controller binding gives an empty text, and its line need not mention
      // a controller.
      if (!pad.empty()) {
        EXPECT_NE(shown.find("controller: " + pad), std::string::npos) << page.field << ": " << c.what;
      }
    }
  }
  Click("MenuCanvas/helpScreenPanel/btnHelp_Robot");
  // The loop compares the pages with the binding table; these fixed texts pin the wording itself,
  // so a wrong entry in the table shows up too.
  EXPECT_NE(TextAt("MenuCanvas/helpScreenPanel/Help_Robo/Control1").find("W A S D or the arrow keys"), std::string::npos);
  EXPECT_NE(TextAt("MenuCanvas/helpScreenPanel/Help_Robo/Control3").find("Left Ctrl or left mouse button"),
            std::string::npos);
  EXPECT_NE(TextAt("MenuCanvas/helpScreenPanel/Help_Robo/Control8").find("controller: A"), std::string::npos);
}

TEST_F(MainMenuTest, OutsideLinksOpenTheDeploymentsAddresses) {
  // An override of 1 answers that the network is there and -1 that it is not, so the result does
  // not depend on the machine running the test.
  Reachability::SetTestOverride(1);
  StartTheGame();
  AcceptPrivacy();
  const DeploymentSettings& d = DeploymentSettings::Current();
  const std::string store = d.storeAppDetailsUrl + "?id=" + OpenAddress::PercentEncode(d.packageId);
  struct Link {
    const char* button;
    std::string address;
  };
  const std::vector<Link> links = {
      {"MenuCanvas/MainMenu/btn_Rate_Us", store},
      {"MenuCanvas/MainMenu/btn_More_Fun", d.developerPageUrl},
      {"MenuCanvas/MainMenu/MMPrivacyPolicy", d.privacyPolicyUrl},
  };
  for (const Link& l : links) {
    // Clearing before each click makes the comparison exact: one click, one address, and nothing
    // carried over from the link before.
    OpenAddress::ClearOpened();
    Click(l.button);
    EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{l.address}) << l.button;
    EXPECT_FALSE(Shown("MenuCanvas/NoInternetConnect")) << l.button;
  }
  // The expected address above is put together from the settings; this literal checks the settings
  // and the joining as well.
  EXPECT_EQ(store, "https://store.example.com/apps/details?id=com.shiftform.game");

  // The rating pop-up, reached from the exit confirmation: Yes opens the page and closes it.
  Click("MenuCanvas/MainMenu/btn_Exit");
  Click("MenuCanvas/exit_Panel/Card/Open_rate_Us_Panel");
  EXPECT_TRUE(Shown("MenuCanvas/rate_Us_Panel"));
  OpenAddress::ClearOpened();
  Click("MenuCanvas/rate_Us_Panel/Card/btn_rate_yes");
  // The rating pop-up opens the same store page as the menu's rate button.
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{store});
  EXPECT_TRUE(Debug::Contains("In Rate Us"));
  EXPECT_FALSE(Shown("MenuCanvas/rate_Us_Panel"));
  EXPECT_TRUE(Shown("MenuCanvas/exit_Panel")) << "the exit question is still asked";
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MainMenuTest, WithoutNetworkTheLinksShowTheNoticeForTwoSecondsAndOpenNothing) {
  Reachability::SetTestOverride(-1);
  StartTheGame();
  AcceptPrivacy();
  for (const char* button : {"MenuCanvas/MainMenu/btn_More_Fun", "MenuCanvas/MainMenu/btn_Rate_Us"}) {
    Click(button);
    EXPECT_TRUE(Shown("MenuCanvas/NoInternetConnect")) << button;
    // The click has run 1 frame and this adds 114, so 115 of the 120 frames in two seconds are
    // used and the notice must still be up. The next 12 make 127, past the end.
    RunSeconds(1.9f);
    EXPECT_TRUE(Shown("MenuCanvas/NoInternetConnect")) << button;
    RunSeconds(0.2f);
    EXPECT_FALSE(Shown("MenuCanvas/NoInternetConnect")) << button;
  }
  // Each press has its own two seconds: the first one's end hides the notice.
  Click("MenuCanvas/MainMenu/btn_More_Fun");
  RunSeconds(1.f);
  Click("MenuCanvas/MainMenu/btn_More_Fun");
  // The first press is now about 2.1 s old and the second about 1.1 s. The notice is gone although
  // the second wait still has about 0.9 s to run.
  RunSeconds(1.1f);
  EXPECT_FALSE(Shown("MenuCanvas/NoInternetConnect"));
  EXPECT_TRUE(OpenAddress::Opened().empty());
  // The privacy policy needs no test: it goes to the platform's opener.
  Click("MenuCanvas/MainMenu/MMPrivacyPolicy");
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{DeploymentSettings::Current().privacyPolicyUrl});
}

TEST_F(MainMenuTest, MissingDeploymentAddressesAreLoggedAndNothingOpens) {
  Reachability::SetTestOverride(1);
  StartTheGame();
  AcceptPrivacy();
  // The copy keeps every other setting, so the three empty addresses are the only difference. It
  // is put in place after the menu has started, so the links must read the settings when they are
  // pressed.
  DeploymentSettings bare = DeploymentSettings::Current();
  bare.storeAppDetailsUrl.clear();
  bare.developerPageUrl.clear();
  bare.privacyPolicyUrl.clear();
  DeploymentSettings::SetCurrent(bare);
  for (const char* button : {"MenuCanvas/MainMenu/btn_Rate_Us", "MenuCanvas/MainMenu/btn_More_Fun",
                             "MenuCanvas/MainMenu/MMPrivacyPolicy"}) {
    Debug::ClearRecord();
    Click(button);
    int warnings = 0;
    // Each comparison adds 0 or 1. The record was cleared before the click, so the sum is the
    // number of warnings this one button caused.
    for (const LogEntry& e : Debug::Record()) warnings += e.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1) << button;
    EXPECT_TRUE(Debug::Contains("nothing opened")) << button;
    EXPECT_FALSE(Shown("MenuCanvas/NoInternetConnect")) << button << ": the network is there";
  }
  EXPECT_TRUE(OpenAddress::Opened().empty());
  EXPECT_TRUE(Shown(kMenu));
}

TEST_F(MainMenuTest, BothHandOverBehavioursLoadTheMenuBehindTheLoaderOrAtOnce) {
  for (bool brasswick : {false, true}) {
    // Destroying the old world first keeps two worlds from existing at once, and the new one
    // starts with no active scene, which the empty name below relies on.
    world.reset();
    world = std::make_unique<World>();
    GameObject* o = world->Create("Hand-over");
    // Both behaviours fit one pointer because SceneSwitch_Brasswick derives from
    // SwitchSplashScene, so the same checks run on each.
    SwitchSplashScene* s = brasswick ? o->AddComponent<SceneSwitch_Brasswick>() : o->AddComponent<SwitchSplashScene>();
    Run(1);
    EXPECT_NE(world->FindObjectOfType<SceneLoader>(), nullptr) << "a plain loading screen is brought up";
    EXPECT_EQ(world->activeSceneName(), "") << brasswick;
    // After one frame the loading screen exists but no scene is active; the menu has to arrive
    // within these further 1.6 s.
    RunSeconds(1.6f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu") << brasswick;

    world.reset();
    world = std::make_unique<World>();
    s = world->Create("Button target")->AddComponent<SwitchSplashScene>();
    s->setEnabled(false);  // no start: only the direct load
    s->LoadScene();
    Run(1);
    EXPECT_EQ(world->activeSceneName(), "MainMenu") << "loaded at the end of the frame, no loading screen";
  }
}

TEST_F(MainMenuTest, ExitAsksAndYesQuitsWithTheProfileCommitted) {
  StartTheGame();
  AcceptPrivacy();
  Click("MenuCanvas/MainMenu/btn_Exit");
  EXPECT_TRUE(Shown("MenuCanvas/exit_Panel"));
  Click("MenuCanvas/exit_Panel/Card/btn_Exit_No");
  EXPECT_FALSE(Shown("MenuCanvas/exit_Panel"));
  EXPECT_FALSE(Application::quitRequested());

  // Nothing here asks for this value to be saved, so it can reach the disk only through the commit
  // made on the way out.
  PreferencesStore::Shared().SetInt("unsavedUntilExit", 7);
  Click("MenuCanvas/MainMenu/btn_Exit");
  Click("MenuCanvas/exit_Panel/Card/btn_Exit_Yes");
  EXPECT_TRUE(Application::quitRequested());
  // A second store opened on the same file reads what was written to disk, not what the first one
  // holds in memory.
  PreferencesStore onDisk;
  ASSERT_TRUE(onDisk.Open(dir_ + "/prefs.db"));
  EXPECT_EQ(onDisk.GetInt("unsavedUntilExit"), 7);
  EXPECT_EQ(onDisk.GetInt("PrivacyPanel"), 1);
}

TEST_F(MainMenuTest, KeyboardMovesAVisibleFocusPressesWithEnterAndEscapeGoesBack) {
  // No ad fills: an interstitial would cover the menu and hold its keys while this test presses on.
  test::LoadSceneDeployment(SHIFTFORM_SOURCE_DIR "/data/ads-never.json");
  StartTheGame();
  // The privacy notice holds the focus and is not dismissed by Escape.
  Press(KeyCode::Escape);
  EXPECT_TRUE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_FALSE(Shown("MenuCanvas/exit_Panel"));
  // The notice has two buttons. Tab makes the focus visible on the policy link and the arrow moves
  // it to the accept button, so Return gives the same answer as a click would.
  Press(KeyCode::Tab);
  EXPECT_EQ(Focused(), "MenuCanvas/Privacy_Panel/Card/MMPrivacyPolicy");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  Press(KeyCode::Return);
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel"), 1);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_Play") << "the focus follows to the screen below";

  // Up and down the column, Tab in reading order and back with Shift+Tab.
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_Store");
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_help");
  Press(KeyCode::Tab);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_Settings");
  // Tab went from the help button to the settings button, so Shift+Tab has to return to help for
  // the Return below to open that screen.
  Press(KeyCode::Tab, true);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_help");
  Press(KeyCode::Return);
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel"));
  // On the help screen: right along the tabs, Enter opens a page, Escape goes back one screen.
  const std::string first = Focused();
  EXPECT_EQ(first, "MenuCanvas/helpScreenPanel/btnHelp_Robot");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "MenuCanvas/helpScreenPanel/btnHelp_Car");
  Press(KeyCode::Return);
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel/Help_Car"));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown("MenuCanvas/helpScreenPanel"));
  EXPECT_TRUE(Shown(kMenu));

  // Escape on the main menu asks to leave; Escape again closes the question first.
  Press(KeyCode::Escape);
  EXPECT_TRUE(Shown("MenuCanvas/exit_Panel"));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown("MenuCanvas/exit_Panel"));
  EXPECT_TRUE(Shown(kMenu));
  EXPECT_FALSE(Application::quitRequested()) << "Escape alone never quits";
  // The question was closed by the second Escape, so this one opens it again and the focus can be
  // followed inside the pop-up.
  Press(KeyCode::Escape);
  Press(KeyCode::Tab);
  EXPECT_EQ(Focused(), "MenuCanvas/exit_Panel/Card/get_Free_Games") << "the focus stays inside the pop-up";
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "MenuCanvas/exit_Panel/Card/btn_Exit_No");
  // Left moves from No to Yes, so the Return that follows is the confirmed exit, the only way this
  // test asks to quit.
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "MenuCanvas/exit_Panel/Card/btn_Exit_Yes");
  Press(KeyCode::Return);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuTest, GamepadStickMovesTheFocusAPressesAndBGoesBack) {
  test::LoadSceneDeployment(SHIFTFORM_SOURCE_DIR "/data/ads-never.json");  // no interstitial over the menu
  StartTheGame();
  AcceptPrivacy();
  // The stick is held for two frames and centred for two. The return to zero is what lets the next
  // push count as a new one.
  auto push = [&](const char* axis, float v) {
    Input::SetAxis(axis, v);
    Run(2);
    Input::SetAxis(axis, 0.f);
    Run(2);
  };
  push("Vertical", -1.f);  // the first push shows the focus
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_Play");
  // The focus is already visible on Play, so these two pushes move it to the store button and then
  // to help.
  push("Vertical", -1.f);
  push("Vertical", -1.f);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_help");
  Input::SetAxis("Vertical", -1.f);  // held down: one push, not one a frame
  Run(10);
  Input::SetAxis("Vertical", 0.f);
  Run(1);
  EXPECT_EQ(Focused(), "MenuCanvas/MainMenu/btn_Settings");
  // The held push ended on the settings button, so one push up returns to help, which Submit then
  // opens.
  push("Vertical", 1.f);
  PressButton("Submit");
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel"));
  PressButton("Cancel");
  EXPECT_TRUE(Shown(kMenu));
  EXPECT_FALSE(Shown("MenuCanvas/helpScreenPanel"));
}

}  // namespace
}  // namespace sf::test
