// The settings screen's display and sound page on the real scenes: the choices reach the window
// and the volumes at once, survive a restart and a profile reset, a garbage stored value falls
// back with a log line; and the settings screen opened from the gameplay scene's pause panel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/DeviceOptions.h"
#include "frontend/Game_Setting.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/kits/SoundManager.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/services/WindowControl.h"
#include "platform/ui/Slider.h"
#include "support/MenuSceneTest.h"

namespace sf::test {
namespace {

const std::string kPage = "MenuCanvas/DisplayPanel/";

// The window of a run, as the game sees it: it keeps every request.
class RecordingWindow : public WindowControl {
public:
  // Keeps each request in order and changes no real window, so a test can check how many requests
  // came as well as the last one.
  void Apply(const DisplayMode& mode) override { applied.push_back(mode); }
  std::vector<DisplayMode> applied;
};

class DisplaySettingsTest : public MenuSceneTest {
protected:
  // The window is registered before StartUp so that any request made during the start is recorded
  // too.
  DisplaySettingsTest() {
    Game_Setting::changeaccur = false;
    WindowControl::SetCurrent(&window_);
    StartUp();
  }
  // The options, volumes and current window are static and outlive the test, so each is put back
  // here. The window is unregistered first, while window_ still exists, because the pointer would
  // dangle once the members are destroyed.
  ~DisplaySettingsTest() override {
    WindowControl::SetCurrent(nullptr);
    DeviceOptions::Current() = {};
    Game_Setting::changeaccur = false;
    SoundManager::ResetVolumes();
    AudioListener::setVolume(1.f);
  }
  /// What the game does at start: the stored choices read from a store opened afresh.
  void StartUp() {
    // The path is held in a string of its own because the next call replaces the shared store it
    // was read from.
    const std::string path = PreferencesStore::Shared().Path();
    PreferencesStore::OpenShared(path);
    // With the volumes back at their defaults, a stored value seen after the start can only have
    // come from the store, not from what the test set earlier.
    SoundManager::ResetVolumes();
    AudioListener::setVolume(1.f);
    DeviceOptions::StartUp();
  }
  void OpenPage() {
    Press("MenuCanvas/MainMenu/btn_Settings");
    Press("MenuCanvas/SettingsPanel/btn_Display");
    ASSERT_TRUE(Shown("MenuCanvas/DisplayPanel"));
  }
  // The result is not checked for null, so the display page must be open and the name must exist
  // on it.
  Slider* SliderAt(const std::string& name) const { return world->Find(kPage + name)->GetComponent<Slider>(); }
  std::string Shows(const std::string& button) const { return TextOf(kPage + button + "/Text"); }

  RecordingWindow window_;
};

TEST_F(DisplaySettingsTest, ChoicesApplyAtOnceAndSurviveARestartAndAProfileReset) {
  StartMenu();
  OpenPage();
  EXPECT_EQ(Shows("NextWindowMode"), "WINDOWED");
  EXPECT_EQ(Shows("NextResolution"), "1280 x 720");
  EXPECT_EQ(Shows("ToggleVsync"), "ON");
  EXPECT_EQ(Shows("NextFrameRateCap"), "NONE");

  Press(kPage + "NextWindowMode");
  Press(kPage + "NextWindowMode");  // windowed, full screen, borderless
  Press(kPage + "NextResolution");
  Press(kPage + "NextResolution");
  Press(kPage + "ToggleVsync");
  Press(kPage + "NextFrameRateCap");
  Press(kPage + "NextFrameRateCap");
  // Two presses lead from 1280 x 720 to 1600 x 900 and two from no cap to 60, while the single
  // vsync press turns it off.
  const DisplayMode chosen{WindowMode::Borderless, 1600, 900, false, 60};
  // Two mode, two resolution, one vsync and two cap presses make seven. The exact count also shows
  // that starting the game and opening the page send no request of their own.
  ASSERT_EQ(window_.applied.size(), 7u) << "every press reaches the window";
  EXPECT_EQ(window_.applied.front().mode, WindowMode::Fullscreen);
  EXPECT_EQ(window_.applied.back(), chosen);
  EXPECT_EQ(Shows("NextWindowMode"), "BORDERLESS");
  EXPECT_EQ(Shows("NextResolution"), "1600 x 900");
  EXPECT_EQ(Shows("NextFrameRateCap"), "60 FPS");

  // Each slider gets a different value, so a slider wired to the wrong volume shows up in the
  // checks below.
  SliderAt("masterVolume")->setValue(0.5f);
  SliderAt("musicVolume")->setValue(0.25f);
  SliderAt("effectsVolume")->setValue(0.75f);
  SliderAt("interfaceVolume")->setValue(0.f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(SoundManager::globalSoundsVolume(), 0.75f);
  EXPECT_FLOAT_EQ(SoundManager::globalUISoundsVolume(), 0.f);

  // The profile's reset of the game's keys leaves these alone.
  Preferences::Instance()->Reset();
  EXPECT_EQ(PreferencesStore::Shared().GetString(DeviceOptions::kWindowModeKey), "borderless");

  // A new run of the game.
  DeviceOptions::Current() = {};
  // Current() was just cleared, so the choices compared next must come from the reopened store and
  // not from memory.
  StartUp();
  EXPECT_EQ(DeviceOptions::Current().display, chosen);
  // These values are exact in binary floating point, so plain equality holds after a trip through
  // the store.
  EXPECT_EQ(DeviceOptions::Current().volumes, (VolumeSet{0.5f, 0.25f, 0.75f, 0.f}));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume(), 0.25f);
  // Zero is a valid choice and must come back as zero, not be taken for a missing value and
  // replaced by the default of 1.
  EXPECT_FLOAT_EQ(SoundManager::globalUISoundsVolume(), 0.f);
  StartMenu();
  Press("MenuCanvas/MainMenu/btn_Settings");
  // The settings screen's own slider starts at the stored volume, so opening it keeps it.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  Press("MenuCanvas/SettingsPanel/btn_Display");
  EXPECT_EQ(Shows("NextWindowMode"), "BORDERLESS");
  EXPECT_FLOAT_EQ(SliderAt("musicVolume")->value(), 0.25f);
  Press(kPage + "Back");
  EXPECT_TRUE(Shown("MenuCanvas/SettingsPanel"));
  EXPECT_FALSE(Shown("MenuCanvas/DisplayPanel"));
}

TEST_F(DisplaySettingsTest, MusicOffOnTheSettingsScreenStillSilencesTheMusic) {
  StartMenu();
  Press("MenuCanvas/MainMenu/btn_Settings");
  Press("MenuCanvas/SettingsPanel/OffMusic");
  Press("MenuCanvas/SettingsPanel/btn_Display");
  EXPECT_FLOAT_EQ(SliderAt("musicVolume")->value(), 0.f) << "the page shows the music volume in force";
  // Switching the music off must leave the interface volume alone, so it still shows its default.
  EXPECT_FLOAT_EQ(SliderAt("interfaceVolume")->value(), 1.f);
}

TEST_F(DisplaySettingsTest, AGarbageStoredValueFallsBackWithALogLine) {
  struct Case {
    const char* key;
    // The lambdas below capture nothing, which lets them convert to this plain function pointer;
    // the key is passed in for that reason.
    void (*store)(const char* key);
    const char* shown;  // the text the log line quotes
  };
  // The cases cover an unknown word, a value of the wrong type and numbers out of range. For the
  // int stored under the window mode key, the log line quotes the type as well as the value.
  const Case cases[] = {
      {DeviceOptions::kWindowModeKey, [](const char* k) { PreferencesStore::Shared().SetString(k, "banana"); }, "'banana'"},
      {DeviceOptions::kWindowModeKey, [](const char* k) { PreferencesStore::Shared().SetInt(k, 2); }, "'2' (int)"},
      {DeviceOptions::kWidthKey, [](const char* k) { PreferencesStore::Shared().SetInt(k, 5); }, "'5'"},
      {DeviceOptions::kVsyncKey, [](const char* k) { PreferencesStore::Shared().SetInt(k, 7); }, "'7'"},
      {DeviceOptions::kFrameRateCapKey, [](const char* k) { PreferencesStore::Shared().SetString(k, "fast"); }, "'fast'"},
      {DeviceOptions::kFrameRateCapKey, [](const char* k) { PreferencesStore::Shared().SetInt(k, -30); }, "'-30'"},
      {DeviceOptions::kMasterKey, [](const char* k) { PreferencesStore::Shared().SetFloat(k, 3.f); }, "'3'"},
      {DeviceOptions::kMusicKey, [](const char* k) { PreferencesStore::Shared().SetString(k, "loud"); }, "'loud'"},
  };
  const DeviceOptions defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.shown);
    // Writing the full set of defaults first wipes the previous case's bad value, so just one key
    // is bad in each round.
    defaults.Save();
    c.store(c.key);
    // StartUp reopens the store from its path, so the bad value has to be written out before that.
    PreferencesStore::Shared().Save();
    // Cleared right before the start, so that lines logged in earlier rounds are not counted.
    Debug::ClearRecord();
    StartUp();
    EXPECT_EQ(DeviceOptions::Current().display, defaults.display);
    EXPECT_EQ(DeviceOptions::Current().volumes, defaults.volumes);
    int lines = 0;
    // A line counts only if it names both the key and the bad value, and there must be exactly
    // one: neither silence nor a repeat passes.
    for (const auto& e : Debug::Record())
      if (e.text.find(c.key) != std::string::npos && e.text.find(c.shown) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
  }
  // The menu still opens and the page shows the defaults.
  StartMenu();
  OpenPage();
  EXPECT_EQ(Shows("NextWindowMode"), "WINDOWED");
}

TEST_F(DisplaySettingsTest, ANewProfileTakesTheDefaultsWithOneLogLine) {
  // The fixture's constructor has already run one start, so the record is cleared and a second
  // start is counted by itself.
  Debug::ClearRecord();
  StartUp();
  EXPECT_EQ(DeviceOptions::Current().display, DisplayMode{});
  EXPECT_EQ(DeviceOptions::Current().volumes, VolumeSet{});
  int lines = 0;
  // The comparison yields 0 or 1, so the sum is the number of matching lines.
  for (const auto& e : Debug::Record()) lines += e.text.find("Display and sound options") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// The gameplay scene's pause panel opens the same settings screen; the level stays paused under
// it (Escape too leaves it paused) and Back returns to the pause panel.
class PauseSettingsTest : public GameSceneTest {};

TEST_F(PauseSettingsTest, ThePausePanelOpensSettingsAndComesBackStillPaused) {
  PreferencesStore::Shared().SetInt("TutOnce", 1);
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(2);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Run(60);
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  Run(2);
  ASSERT_TRUE(MyGameManager::GamePaused);

  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnSettings"));
  Run(2);
  EXPECT_TRUE(world->Find("GameCanvas/SettingsPanel"));
  // Find stands for visibility here: it gives nothing for the pause panel while the settings cover
  // it, and finds it again after Back.
  EXPECT_FALSE(world->Find("GameCanvas/PausePanel"));
  EXPECT_EQ(GraphicsQuality::Level(), 5) << "the settings screen starts on high, as on the menu";
  ASSERT_TRUE(world->Click("GameCanvas/SettingsPanel/btnLow"));
  EXPECT_EQ(GraphicsQuality::Level(), 3);
  ASSERT_TRUE(world->Click("GameCanvas/SettingsPanel/btn_Display"));
  Run(2);
  EXPECT_TRUE(world->Find("GameCanvas/DisplayPanel"));
  // The key is down for one frame only. The 30 frames after its release give a delayed resume time
  // to show itself.
  Input::SetKey(KeyCode::Escape, true);
  Run(1);
  Input::SetKey(KeyCode::Escape, false);
  Run(30);
  EXPECT_TRUE(MyGameManager::GamePaused);
  // The pause flag and the time scale are separate static values, so both are checked at each
  // stage; a level with only one of them set would be half paused.
  EXPECT_EQ(Time::timeScale(), 0.f);

  // This click also shows that Escape left the display page open, since its Back button can still
  // be pressed.
  ASSERT_TRUE(world->Click("GameCanvas/DisplayPanel/Back"));
  Run(1);
  ASSERT_TRUE(world->Click("GameCanvas/SettingsPanel/Back"));
  Run(1);
  EXPECT_FALSE(world->Find("GameCanvas/SettingsPanel"));
  EXPECT_TRUE(world->Find("GameCanvas/PausePanel"));
  EXPECT_TRUE(MyGameManager::GamePaused);
  EXPECT_EQ(Time::timeScale(), 0.f);
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnResume"));
  Run(1);
  EXPECT_FALSE(MyGameManager::GamePaused);
  // Resuming must restore the time scale as well as clear the flag, or the level would stay
  // frozen.
  EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace sf::test
