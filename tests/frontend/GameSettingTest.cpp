// The settings screen on the real menu scene: quality buttons and their check marks, the volume
// slider and its stored value within and across runs, music on and off.
#include <gtest/gtest.h>

#include "frontend/Game_Setting.h"
#include "platform/audio/AudioListener.h"
#include "platform/kits/SoundManager.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Slider.h"
#include "support/MenuSceneTest.h"

namespace sf::test {
namespace {

const std::string kSettings = "MenuCanvas/SettingsPanel/";

class GameSettingTest : public MenuSceneTest {
protected:
  GameSettingTest() { Game_Setting::changeaccur = false; }
  ~GameSettingTest() override {
    Game_Setting::changeaccur = false;
    SoundManager::ResetVolumes();
    AudioListener::setVolume(1.f);
  }
  void OpenSettings() {
    Press("MenuCanvas/MainMenu/btn_Settings");
    Run(1);
    ASSERT_TRUE(Shown("MenuCanvas/SettingsPanel"));
  }
  std::string Checks() const {
    std::string out;
    for (const char* b : {"btnLow", "btnMid", "btnHigh"}) out += Shown(kSettings + b + "/Checked") ? 'x' : '.';
    return out;
  }
  Slider* Volume() const { return world->Find(kSettings + "soundBar")->GetComponent<Slider>(); }
};

TEST_F(GameSettingTest, TheFirstStartPicksHighAndTheCheckMarkFollowsTheButtons) {
  StartMenu();
  EXPECT_EQ(GraphicsQuality::Level(), 4);  // the main menu's level
  OpenSettings();
  EXPECT_EQ(GraphicsQuality::Level(), 5);
  EXPECT_EQ(Checks(), "..x");
  Press(kSettings + "btnLow");
  EXPECT_EQ(GraphicsQuality::Level(), 3);
  EXPECT_EQ(Checks(), "x..");
  Press(kSettings + "btnMid");
  EXPECT_EQ(GraphicsQuality::Level(), 4);
  EXPECT_EQ(Checks(), ".x.");
  Press(kSettings + "Back");
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  EXPECT_FALSE(Shown("MenuCanvas/SettingsPanel"));
}

TEST_F(GameSettingTest, TheVolumeComesBackInTheSameRunButNotAfterARestart) {
  StartMenu();
  OpenSettings();
  Volume()->setValue(0.3f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(PreferencesStore::Shared().GetFloat("sound", -1.f), 0.3f);

  // The menu scene loads again in the same run: its settings screen takes the stored volume.
  ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
  Run(2);
  AudioListener::setVolume(1.f);
  OpenSettings();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(Volume()->value(), 0.3f);

  // A new run: until the slider moves, the slider's own value applies.
  Game_Setting::changeaccur = false;
  StartMenu();
  OpenSettings();
  EXPECT_FLOAT_EQ(PreferencesStore::Shared().GetFloat("sound", -1.f), 0.3f);
  EXPECT_FLOAT_EQ(Volume()->value(), 1.f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(GameSettingTest, MusicOffSilencesTheMusicAndKeepsTheButtons) {
  StartMenu();
  OpenSettings();
  Press(kSettings + "OffMusic");
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume(), 0.f);
  EXPECT_FLOAT_EQ(SoundManager::globalUISoundsVolume(), 1.f);
  Press(kSettings + "OnMusic");
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume(), 1.f);
  const int level = GraphicsQuality::Level();
  world->Find("MenuCanvas/SettingsPanel")->GetComponent<Game_Setting>()->btnclick("btnUnknown");
  EXPECT_EQ(GraphicsQuality::Level(), level);
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume(), 1.f);
}

}  // namespace
}  // namespace sf::test
