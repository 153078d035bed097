// The real gameplay scene, loaded from the shipped data files and played through its buttons and
// keys the way a player (or an input script) plays it.
#include "content/MainScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/SoundManager.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/input/Input.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchZone.h"
#include "platform/kits/CarController.h"
#include "platform/kits/DamagePackage.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/MiniMap.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/TypewriterText.h"
#include "platform/services/Analytics.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class MainSceneTest : public test::GameSceneTest {
protected:
  // The record of events is shared by the whole process; emptying it here lets a test expect an
  // exact number of events.
  MainSceneTest() { Analytics::ClearRecord(); }

  // Writes the profile first and loads afterwards, because the scene picks its mode, level and rig
  // from the stored values as it starts. Unlocking goes no further than the level played, so a win
  // can be seen to open the next one. The ASSERT macros return from the function they stand in, so
  // this one has to return void.
  void Load(int gameMode, int level, int rig) {
    Preferences* p = Preferences::Instance();
    p->SetGameMode(gameMode);
    p->SetLevel(level);
    p->SetLevelUnlock(level);
    p->SetItemselected(rig);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
    ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    gm = MyGameManager::Instance.get();
    // One frame is played here, so every clock reading in the tests includes it.
    Run(1);
    gm = MyGameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
  // A missing object or component yields a text that names the path, so a failed comparison shows
  // what was not found instead of crashing on a null pointer. The component is written sf::Text
  // because inside this class the plain name means this method.
  std::string Text(const std::string& path) const {
    GameObject* o = world->Find(path);
    auto* t = o ? o->GetComponent<sf::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  // An empty reference counts as inactive, and so does an object that is switched on under a
  // parent that is switched off.
  bool Active(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
  // Takes two frames, one with the key down and one with it up, so that a following press of the
  // same key is seen as a new one.
  void Press(KeyCode k) {
    Input::SetKey(k, true);
    Run(1);
    Input::SetKey(k, false);
    Run(1);
  }
  // Converts at 60 frames a second. The added half rounds to the nearest frame, since a product
  // that falls just under a whole number would otherwise lose a frame when cut to an int.
  void RunSeconds(float s) { Run(static_cast<int>(s * 60.f + 0.5f)); }
  GameObject* Followed() const { return gm->MiniMap->GetComponent<MiniMap>()->target(); }
};

// The build index is a scene's place in the game's order, so inserting a scene before this one
// changes the numbers expected here.
TEST_F(MainSceneTest, RegisteredUnderItsNameAndBuildIndexAfterTheSplashAndTheMenu) {
  const SceneInfo* scene = World::FindScene("Main_Scene 1");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->buildIndex, 2);
  ASSERT_NE(World::FindScene(0), nullptr);
  EXPECT_EQ(World::FindScene(0)->name, "Splash");
  ASSERT_NE(World::FindScene(1), nullptr);
  EXPECT_EQ(World::FindScene(1)->name, "MainMenu");
}

// One long run through robot, car, flying car, car and robot again. Each stage starts from the
// state the previous one left, so the order of the blocks matters. After each change the cameras,
// panels and mini map are checked too, because they have to follow the form in play.
TEST_F(MainSceneTest, StartsTheChosenRigOnLevelOneAndPlaysThroughEveryForm) {
  Load(2, 1, 1);
  EXPECT_EQ(gm->totalLevels, 5);
  EXPECT_GE(gm->TrasformerPlayers.size(), 5u);
  EXPECT_EQ(gm->TimeForEachLevel[0], 180.f);
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "3/3");
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/FlyEnemies"), "1/1");
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Clock/Timer"), "03:00") << "179.98 s rounds to a full 3 minutes";
  EXPECT_TRUE(Active(gm->InstructionPanel));
  EXPECT_TRUE(Active(gm->AnimatedCamera)) << "the intro flies while the briefing is up";
  GameObject* robot = gm->TrasformerPlayers[0].get();
  EXPECT_TRUE(robot->activeSelf());
  // Rig 1 of the profile is index 0 of the list; all the others must stay switched off.
  for (size_t i = 1; i < gm->TrasformerPlayers.size(); ++i) EXPECT_FALSE(gm->TrasformerPlayers[i]->activeSelf());
  EXPECT_NEAR(robot->transform()->position().z, -150.f, 0.5f) << "on level 1's spawn point";
  RunSeconds(2.f);
  EXPECT_TRUE(Debug::Contains("Scene loaded: Main_Scene 1"));
  EXPECT_EQ(Errors(), "");

  // The briefing's button closes the intro.
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  // The click alone is not the end of it: frames have to run before the panels and cameras are
  // compared.
  Run(2);
  EXPECT_FALSE(Active(gm->InstructionPanel));
  EXPECT_FALSE(Active(gm->AnimatedCamera));
  EXPECT_TRUE(Active(gm->TransGamePlay));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  // The clock runs during the briefing as well. One frame in Load, 120 while waiting and 2 after
  // the click make 123 frames, or 2.05 s, which leaves 177.95 s, shown as 178 s.
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Clock/Timer"), "02:58");

  // The robot walks under the stick.
  const Vec3 before = robot->transform()->position();
  Input::SetAxis("Vertical", 1.f);
  RunSeconds(1.f);
  Input::SetAxis("Vertical", 0.f);
  EXPECT_GT(glm::length(robot->transform()->position() - before), 2.f) << "the hero controller walks the robot";

  // E: the rig plays, its events make the car, the display follows.
  Press(KeyCode::E);
  // Already true two frames after the key: the robot is hidden at once and the transforming rig
  // takes its place. The car comes only later, when the rig's events fire.
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_TRUE(gm->RotatingTransformer[0]->activeSelf());
  RunSeconds(2.f);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  ASSERT_TRUE(gm->CarRunning);
  EXPECT_TRUE(gm->CarRunning->GetComponent<CarController>() != nullptr);
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->CarCanvas));
  EXPECT_FALSE(Active(gm->TransGamePlay));
  EXPECT_FALSE(Active(gm->SweatchWeaponButton));
  // The mini map has to move to the new object, as the robot it followed until now is switched
  // off.
  EXPECT_EQ(Followed(), gm->CarRunning.get());
  EXPECT_TRUE(Debug::Contains("Change Event 1"));

  // The car settles on its wheels and drives away on the accelerator.
  RunSeconds(2.f);
  // Measured only after the fall has ended; otherwise the drop onto the street would count as
  // distance driven in the check below.
  const Vec3 parked = gm->CarRunning->transform()->position();
  EXPECT_LT(parked.y, 2.f) << "the car fell onto the street";
  Input::SetAxis("Vertical", 1.f);
  RunSeconds(2.f);
  Input::SetAxis("Vertical", 0.f);
  EXPECT_GT(glm::length(gm->CarRunning->transform()->position() - parked), 3.f);

  // Take off, then land with T.
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(2);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  ASSERT_TRUE(gm->CarFlying);
  EXPECT_EQ(gm->CarFlying->tag(), "FlyCar");
  EXPECT_TRUE(Active(gm->AirCamera));
  // The camera must point at the flying car just made, not merely be switched on.
  EXPECT_EQ(gm->AirCamera->GetComponent<FlightView>()->target.get(), gm->CarFlying.get());
  EXPECT_TRUE(Active(gm->AirGamePlay));
  EXPECT_TRUE(Active(gm->FlyCarButton));
  RunSeconds(1.f);
  Press(KeyCode::T);
  // No extra frames are run after the key: the two inside Press are enough for the landing.
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_FALSE(Active(gm->FlyCarButton));

  // Back to the robot.
  RunSeconds(2.f);
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnToRobot"));
  RunSeconds(2.f);
  EXPECT_EQ(MyGameManager::CurPlayerType, 1);
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(Active(gm->TransGamePlay));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  EXPECT_EQ(Followed(), robot);
  // Zone 3 stands in for the E key. It has to be visible and sending its key again after the round
  // trip, or a touch player could transform only once.
  auto* zones = gm->TransGamePlay->GetComponent<TouchController>();
  EXPECT_TRUE(zones->zones[3]->graphicVisible());
  EXPECT_TRUE(zones->zones[3]->emulateKey);
  EXPECT_EQ(zones->zones[3]->key, KeyCode::E);
  EXPECT_EQ(Errors(), "");
}

// Uses a rig and a level other than the first, so a scene that ignored the profile and fell back
// to its defaults would fail here.
TEST_F(MainSceneTest, StoredProfilePicksTheRigAndTheLevelsTimer) {
  Load(2, 3, 2);
  // The chosen player counts from 1 and the list from 0, so player 2 is the entry at index 1.
  EXPECT_EQ(gm->chosenPlayer(), 2);
  EXPECT_FALSE(gm->TrasformerPlayers[0]->activeSelf());
  EXPECT_TRUE(gm->TrasformerPlayers[1]->activeSelf());
  EXPECT_NE(gm->TrasformerPlayers[1]->name().find("Crimson Fury"), std::string::npos);
  // 220 s is 3 * 60 + 40; the one frame already played leaves 219.98 s, which rounds back to 220.
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Clock/Timer"), "03:40") << "level 3 has 220 s in levels.json";
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "5/5");
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/FlyEnemies"), "3/3");
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/LevelName"), "MISSION 3  EASTSIDE SIEGE");
  EXPECT_NEAR(gm->TrasformerPlayers[1]->transform()->position().x, 60.f, 0.5f) << "on level 3's spawn point";

  // Switching away from the window in play pauses; the pause panel is waiting on return.
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Run(1);
  // No frame is run between losing the focus and the checks, so the pause has to take effect
  // within the call itself.
  world->SendApplicationFocus(false);
  EXPECT_TRUE(MyGameManager::GamePaused);
  EXPECT_TRUE(Active(gm->pausePanel));
  world->SendApplicationFocus(true);
  // Getting the focus back does not resume the level; that takes the panel's button.
  EXPECT_TRUE(Active(gm->pausePanel));
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnResume"));
  EXPECT_FALSE(MyGameManager::GamePaused);
}

TEST_F(MainSceneTest, FlyingIntoALandingVolumeMakesTheCarAgain) {
  Load(2, 1, 1);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Press(KeyCode::E);
  RunSeconds(2.f);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(2);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  // A Ref of its own, so the flying object can still be examined after the landing, whatever the
  // manager's field holds by then.
  Ref<GameObject> flying = gm->CarFlying;
  // Over the landing pad at the centre crossing, sinking into its volume.
  flying->transform()->setPosition({0.f, 30.f, 0.f});
  // The control case: the same x and z as the pad, but too high. It shows that the height decides,
  // not the position over the pad.
  Run(1);
  EXPECT_EQ(MyGameManager::CurPlayerType, 3) << "above the volume nothing happens";
  flying->transform()->setPosition({0.f, 12.f, 0.f});
  RunSeconds(0.5f);
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_EQ(MyGameManager::LastType, 3);
  ASSERT_TRUE(gm->CarRunning);
  // The car must appear where the flying one came down, not where it took off.
  EXPECT_NEAR(gm->CarRunning->transform()->position().x, 0.f, 1.f);
  EXPECT_EQ(world->FindGameObjectsWithTag("Player").size(), 1u) << "one car, however many colliders touched";
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_FALSE(flying->activeSelf());
}

TEST_F(MainSceneTest, ClearingTheLevelWinsItThroughTheDamageMessages) {
  Load(2, 1, 2);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Run(1);
  // Ten hits of 25 make 250 damage for each enemy. They are sent without a frame in between, so
  // hits can still arrive after the deadly one; the exact reward and the single event below show
  // that the win is nevertheless counted once.
  for (const char* tag : {"RoboEnemy", "FlyEnemy"})
    for (GameObject* e : world->FindGameObjectsWithTag(tag))
      for (int i = 0; i < 10; ++i) SendMessage(e, "ApplyDamage", DamagePackage{25, {}});
  Run(2);
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "0/3");
  EXPECT_TRUE(MyGameManager::GameEnd);
  // The end flag is set within two frames, but the panel comes up after a delay.
  RunSeconds(3.f);
  EXPECT_TRUE(Active(gm->LevelComplete));
  // An exact sum, which relies on the test starting from a profile without coins.
  EXPECT_EQ(Preferences::Instance()->Coins(), 500);
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
  EXPECT_TRUE(Active(gm->nextButton));
  ASSERT_EQ(Analytics::Recorded().size(), 1u);
  EXPECT_EQ(Analytics::Recorded()[0].name, "Level_comp");

  // Next loads level 2 through the loading screen.
  ASSERT_TRUE(world->Click("GameCanvas/LevelComplete/Card/btnNext"));
  // The new level is stored by the click itself, before the loading starts, because the next scene
  // reads it from the profile.
  EXPECT_EQ(Preferences::Instance()->Level(), 2);
  RunSeconds(2.f);
  Run(2);
  // The level was loaded anew, so the old pointer belongs to the scene that is gone and must be
  // fetched again before use.
  gm = MyGameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "4/4");
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/LevelName"), "MISSION 2  HARBOUR LIGHTS");
}

TEST_F(MainSceneTest, FreeModeStartsOnTheOverviewWithItsOwnEnemies) {
  // Level 3 is stored on purpose: its clock would show 03:40 and its status 5/5, so the values
  // below prove that the free mode uses its own data.
  Load(1, 3, 3);
  EXPECT_TRUE(Active(gm->FreeModeLevel));
  EXPECT_TRUE(Active(gm->MainCamera));
  EXPECT_FALSE(Active(gm->AnimatedCamera));
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Clock/Timer"), "04:00");
  EXPECT_EQ(Text("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "6/6");
  EXPECT_TRUE(gm->TrasformerPlayers[2]->activeSelf());
  // Compares the full text, because a typewriter text shows its letters bit by bit. Searching
  // backwards from position 0 can match only at the very start, so a result of 0 means the text
  // begins with these words.
  auto* briefing = world->Find("GameCanvas/InstructionPanel/Objective")->GetComponent<TypewriterText>();
  EXPECT_EQ(briefing->fullText().rfind("Free roam", 0), 0u) << "not level 3's mission: " << briefing->fullText();
}

// Covers two kinds of damage: a level file that breaks off in the middle and is not JSON at all,
// and a rig file that is valid JSON of the wrong shape. Each gets its own message, and each falls
// back to built-in data separately.
TEST_F(MainSceneTest, BrokenDataFilesAreReportedAndTheLevelStillPlays) {
  const std::string data = dir_ + "/data";
  std::filesystem::create_directories(data);
  {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the scene is loaded.
    std::ofstream(data + "/levels.json") << "{\"levels\": [ {\"timeLimit\": 30 ";
    std::ofstream(data + "/rigs.json") << "{\"rigs\": 3}";
  }
  ::setenv("SHIFTFORM_DATA_DIR", data.c_str(), 1);
  Load(2, 2, 1);
  EXPECT_NE(Errors().find("levels.json is not valid JSON"), std::string::npos) << Errors();
  EXPECT_NE(Errors().find("rigs.json should hold an object with a \"rigs\" list"), std::string::npos) << Errors();
  EXPECT_EQ(gm->totalLevels, 5) << "the built-in levels";
  EXPECT_GE(gm->TrasformerPlayers.size(), 5u) << "the built-in rigs";
  EXPECT_NE(Text("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "0/0");
  EXPECT_FALSE(MyGameManager::GameEnd);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  // Goes on to transform, which shows that the built-in rigs are complete enough to play and not
  // just present in the list.
  Press(KeyCode::E);
  RunSeconds(2.f);
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
}

// Time scale, audio pause and quality are global and outlive the scene. The test changes all three
// before leaving, so the menu passes only if they are set back on the way.
TEST_F(MainSceneTest, PausedLevelLeftForTheMainMenuComesBackToALiveMenu) {
  Load(2, 1, 1);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  // Any level other than 4 would do; it has to differ from the one the menu is expected to set.
  GraphicsQuality::SetLevel(2);
  gm->btn_pause();
  AudioListener::setPause(true);
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnMenu"));
  // Counted in frames, so the wait passes even though the game's own clock stands still when the
  // button is clicked.
  RunSeconds(2.f);
  Run(2);
  EXPECT_EQ(world->activeSceneName(), "MainMenu");
  EXPECT_EQ(Time::timeScale(), 1.f) << "the menu does not inherit the paused clock";
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(GraphicsQuality::Level(), 4) << "the menus run at quality 4 whatever was chosen before";
  EXPECT_TRUE(SoundManager::isMusicPlaying());
  ASSERT_NE(SoundManager::currentMusic(), nullptr);
  EXPECT_EQ(SoundManager::currentMusic()->name(), "Menu music");
  GameObject* menu = world->Find("MenuCanvas/MainMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->activeInHierarchy());
}

}  // namespace
