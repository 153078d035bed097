/*
 * Plays levels in simulated frames and checks how the manager starts them, changes the player's
 * form, pauses, decides win or loss, and moves on to another level. A test builds the scene, steps
 * it, and acts through clicks, keys or direct calls; it then reads the manager's static flags, the
 * active objects, the debug log and the recorded analytics. Frames last 1/60 s unless a test says
 * otherwise, and the frame counts are chosen to land just before or just after a wait ends. Tests
 * that loop over cases make a new world for each pass, and Build then writes the profile afresh.
 */
#include "level/MyGameManager.h"

#include <gtest/gtest.h>

#include <variant>

#include "level/LevelTestScene.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DeploymentSettings.h"

namespace level_test {
namespace {

class MyGameManagerTest : public LevelTest {};

// The value of one named analytics value, as a double (ints and floats alike).
double Value(const AnalyticsEvent& e, const std::string& key) {
  for (const auto& [k, v] : e.values) {
    if (k != key) continue;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
  }
  ADD_FAILURE() << "no value " << key << " in " << e.name;
  return -1.0;
}

// The events are copies in the order they were recorded, so the size checks for duplicates and
// index 0 is the earliest.
std::vector<AnalyticsEvent> Events(const std::string& name) {
  std::vector<AnalyticsEvent> out;
  for (const AnalyticsEvent& e : Analytics::Recorded())
    if (e.name == name) out.push_back(e);
  return out;
}

TEST_F(MyGameManagerTest, LevelStartReadsTheProfileAndResetsTheRecord) {
  // These flags are static and keep their values from level to level. They are set here as an
  // ended level in another form might leave them, so a start that skipped one reset would fail
  // below.
  MyGameManager::PlayerHealth = 3;
  MyGameManager::GameEnd = true;
  MyGameManager::CurPlayerType = 3;
  MyGameManager::ChangeEventCall = true;
  TouchLayer::ChangeOccour2 = true;
  Time::setTimeScale(0.f);
  SceneSpec spec;
  spec.level = 3;
  Build(spec);
  Run(1);

  EXPECT_EQ(MyGameManager::Instance.get(), gm);
  EXPECT_EQ(MyGameManager::PlayerHealth, 700);
  EXPECT_FALSE(MyGameManager::GameEnd);
  EXPECT_FALSE(MyGameManager::GamePaused);
  EXPECT_FALSE(MyGameManager::ChangeEventCall);
  EXPECT_EQ(MyGameManager::CurPlayerType, 1);
  EXPECT_EQ(MyGameManager::LastType, 1);
  EXPECT_EQ(TouchLayer::PlayerState, 1);
  EXPECT_FALSE(TouchLayer::ChangeOccour2);
  EXPECT_EQ(Time::timeScale(), 1.f);
  // The first frame may already have been taken off the limit, so the value lies between 179.98
  // and 180.
  EXPECT_GE(gm->myTime, 180.f - 1.f / 60.f) << "the third level's time limit";
  EXPECT_LE(gm->myTime, 180.f);

  EXPECT_TRUE(Active(gm->Env));
  EXPECT_TRUE(Active(gm->InstructionPanel));
  EXPECT_EQ(briefing->text, "Objective 3");
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_EQ(Followed(), robot);
  EXPECT_TRUE(Active(lm->Levels[2])) << "levelManager started first: its content is counted";
  EXPECT_FALSE(Active(lm->Levels[0]));
  EXPECT_EQ(gm->enemyRoboAtStart(), 3);
  EXPECT_EQ(gm->enemyFlyAtStart(), 2);
  EXPECT_EQ(robot->transform()->position(), Vec3(30.f, 0.f, 5.f)) << "placed on level 3's spawn point";
  EXPECT_TRUE(Active(gm->AnimatedCamera));
  EXPECT_EQ(gm->AnimatedCamera->GetComponent<Animator>()->GetInteger("Level"), 3);
  EXPECT_FALSE(Active(gm->MainCamera));
  EXPECT_FALSE(robotWeapons->enabled()) << "weapons wait for the end of the intro";
  EXPECT_FALSE(heroCamera->enabled());
  EXPECT_FALSE(Active(gm->FreeModeLevel));
}

TEST_F(MyGameManagerTest, AProfileWithoutAChoiceStartsRigOneAndSaysWhy) {
  Preferences::Instance()->SetItemselected(0);
  SceneSpec spec;
  spec.level = 9;  // beyond the scene's three levels
  Build(spec);
  // Build has just stored 1 as the choice, so 0 is written again here, before the first frame in
  // which the manager reads it.
  Preferences::Instance()->SetItemselected(0);
  Run(2);
  EXPECT_TRUE(Debug::Contains("the chosen player 0 has no rig in this scene"));
  // Two frames have run, so a count of 1 also shows that the message does not repeat in each
  // frame.
  EXPECT_EQ(Debug::Count("level 9 is not one of this scene's levels (1 to 3); playing level 1."), 1);
  EXPECT_EQ(gm->chosenPlayer(), 1);
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_EQ(gm->playedLevel(), 1);
  EXPECT_TRUE(Active(lm->Levels[0])) << "level 1's content, spawn and timer";
  EXPECT_EQ(robot->transform()->position(), Vec3(10.f, 0.f, 5.f));
  EXPECT_LE(gm->myTime, 120.f);
  EXPECT_GT(gm->myTime, 119.f);
}

TEST_F(MyGameManagerTest, TimerTextAndCounters) {
  SceneSpec spec;
  spec.level = 3;
  // With five enemies, removing three gives 2/5, where the remaining count and the starting count
  // clearly differ.
  spec.roboEnemies = 5;
  Build(spec);
  Run(1);
  const float dt = 1.f / 60.f;
  // The coming frame takes dt off again, so the text is made from 179.2 s. That is 2 minutes and
  // 59.2 seconds, and it must not be rounded up to 03:00.
  gm->myTime = 179.2f + dt;
  Run(1);
  EXPECT_EQ(gm->TimeForGame->text, "02:59");
  gm->myTime = 59.4f + dt;
  Run(1);
  EXPECT_EQ(gm->TimeForGame->text, "00:59");

  EXPECT_EQ(gm->RoboEnmyTxt->text, "5/5");
  EXPECT_EQ(gm->FlyEnmyTxt->text, "2/2");
  const auto robots = world->FindGameObjectsWithTag("RoboEnemy");
  for (int i = 0; i < 3; ++i) world->Destroy(robots[i]);
  Run(2);  // removed at the end of the first frame, counted in the second
  EXPECT_EQ(gm->RoboEnmyTxt->text, "2/5");
  // This enemy is switched off but still exists, unlike the robots destroyed above.
  world->FindWithTag("FlyEnemy")->SetActive(false);
  Run(1);
  EXPECT_EQ(gm->FlyEnmyTxt->text, "1/2") << "only active enemies count";

  MyGameManager::PlayerHealth = 420;
  Run(1);
  EXPECT_EQ(gm->PlayerHSlider->value(), 420.f);

  // The timer runs on scaled time: frozen while the time scale is 0.
  const float before = gm->myTime;
  // The 30 frames would take half a second off the timer at normal speed.
  Time::setTimeScale(0.f);
  Run(30);
  EXPECT_EQ(gm->myTime, before);
}

TEST_F(MyGameManagerTest, FreeModeRunsTwoHundredFortySecondsAndIsNeverWon) {
  SceneSpec spec;
  spec.gameMode = 1;
  Build(spec);
  Run(1);
  EXPECT_GE(gm->myTime, 240.f - 1.f / 60.f);
  EXPECT_LE(gm->myTime, 240.f);
  EXPECT_TRUE(Active(gm->FreeModeLevel));
  EXPECT_TRUE(Active(gm->MainCamera));
  EXPECT_FALSE(Active(gm->AnimatedCamera));
  EXPECT_FALSE(Active(lm->Levels[0]));

  // The same removal wins a numbered level, so five quiet frames here show the difference between
  // the modes.
  for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
  Run(5);
  EXPECT_FALSE(MyGameManager::GameEnd) << "no enemy left is no win in the free mode";

  // Less than one frame of 0.0167 s, so the next step takes the timer below zero.
  gm->myTime = 0.01f;
  Run(1);
  EXPECT_TRUE(MyGameManager::GameEnd);
  Run(61);  // the game-over sequence waits one second
  EXPECT_TRUE(Active(gm->TimeUpPanel));
  EXPECT_FALSE(Active(gm->GameOver)) << "the free mode ends on the time-up panel";
  EXPECT_EQ(Events("Level_comp").size(), 0u);
  EXPECT_EQ(Events("Level_Failed").size(), 1u);
}

TEST_F(MyGameManagerTest, OneFrameDecidesByTheOrderTimerThenWinThenLoss) {
  // Each row sets the time, the health and the enemies for one and the same frame. The last two
  // rows make two conditions true at once, which is what shows the order of the checks.
  struct Case {
    float timeLeft;
    int health;
    bool enemiesLeft;
    bool won;
  } cases[] = {
      {10.f, 0, true, false},    // health gone
      {10.f, 700, false, true},  // all enemies gone
      {0.001f, 700, false, false},  // the timer runs out in the frame the last enemy dies
      {10.f, 0, false, true},    // the last enemy dies in the frame the health runs out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timeLeft << " s, health " << c.health << ", enemies " << c.enemiesLeft);
    // The world is new for each row, and the static analytics record is cleared with it so that
    // the event counts below belong to this row alone.
    world = std::make_unique<World>();
    Analytics::ClearRecord();
    Build({});
    Run(1);
    if (!c.enemiesLeft) {
      for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
      for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
      Run(1);  // removals happen at the end of the frame; the next frame sees none left
    }
    // The level must still be running here, otherwise the time and health set next would not be
    // what decides it.
    ASSERT_FALSE(MyGameManager::GameEnd);
    gm->myTime = c.timeLeft;
    MyGameManager::PlayerHealth = c.health;
    Run(1);
    EXPECT_TRUE(MyGameManager::GameEnd);
    EXPECT_TRUE(MyGameManager::GamePaused);
    // 200 frames are 3.3 s, which covers both the 1 s before the loss panel and the 2.5 s before
    // the win panel.
    Run(200);
    EXPECT_EQ(Active(gm->LevelComplete), c.won);
    EXPECT_EQ(Active(gm->GameOver), !c.won);
    EXPECT_EQ(Events("Level_comp").size(), c.won ? 1u : 0u);
    EXPECT_EQ(Events("Level_Failed").size(), c.won ? 0u : 1u);
  }
}

TEST_F(MyGameManagerTest, BriefingClosesOnceWhicheverOfButtonAndIntroEndComesFirst) {
  Build({});
  Run(1);
  EXPECT_FALSE(Active(gm->TransGamePlay));
  ASSERT_TRUE(world->Click("Canvas/InstructionPanel/btn_Done"));
  Run(1);
  EXPECT_FALSE(Active(gm->InstructionPanel));
  EXPECT_TRUE(Active(gm->TransGamePlay));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  EXPECT_FALSE(Active(gm->AnimatedCamera));
  EXPECT_TRUE(robotWeapons->enabled());
  EXPECT_TRUE(heroCamera->enabled());

  // Changing the form between the two closing signals makes a second closing visible: it would
  // show the robot's controls and camera while the car is being played.
  ToCar();
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  // The intro's last event arriving now must not bring the robot's controls back.
  gm->AnimatedCamera->GetComponent<LevelStartCamera>()->StopLevelCamera();
  Run(1);
  EXPECT_FALSE(Active(gm->TransGamePlay));
  EXPECT_FALSE(Active(gm->TransformerCamera));
  EXPECT_TRUE(Active(gm->CarCamera));
}

TEST_F(MyGameManagerTest, IntroAnimationEventClosesTheBriefing) {
  Build({});
  Run(1);
  // The message reaches the component by method name and acts within the call, so the checks
  // follow without another frame.
  gm->AnimatedCamera->SendMessage("StopLevelCamera");
  EXPECT_TRUE(gm->introDone());
  EXPECT_FALSE(Active(gm->InstructionPanel));
  EXPECT_TRUE(Active(gm->TransGamePlay));
}

TEST_F(MyGameManagerTest, PauseInTheCarFormShowsTheRobotCameraAndResumeSwapsBack) {
  Play();
  ToCar();
  ASSERT_TRUE(Active(gm->CarCamera));
  ASSERT_FALSE(Active(gm->TransformerCamera));

  ASSERT_TRUE(world->Click("Canvas/GamePlayPanel/btnPause"));
  EXPECT_TRUE(MyGameManager::GamePaused);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  EXPECT_FALSE(carFollow->enabled());
  EXPECT_TRUE(Active(gm->pausePanel));
  EXPECT_FALSE(Active(gm->GamePlayPanel));
  EXPECT_FALSE(Active(gm->CarPanel));
  // Frames pass while the time scale is 0, so resuming starts from a world that has really been
  // stepped in the paused state.
  Run(3);

  ASSERT_TRUE(world->Click("Canvas/PausePanel/btnResume"));
  EXPECT_FALSE(MyGameManager::GamePaused);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_TRUE(carFollow->enabled());
  EXPECT_FALSE(Active(gm->TransformerCamera));
  EXPECT_FALSE(Active(gm->pausePanel));
  EXPECT_TRUE(Active(gm->GamePlayPanel));
  EXPECT_TRUE(Active(gm->CarPanel));
}

TEST_F(MyGameManagerTest, PauseInTheRobotFormLeavesTheCameras) {
  Play();
  gm->btn_pause();
  EXPECT_TRUE(Active(gm->TransformerCamera));
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_FALSE(Active(gm->TouchControls));
  gm->btn_resume();
  // The log line shows which branch btn_resume took; in the robot form there is no car camera to
  // bring back.
  EXPECT_TRUE(Debug::Contains("Resume Else"));
  EXPECT_TRUE(Active(gm->TouchControls));
  EXPECT_TRUE(Active(gm->TransformerCamera));
}

TEST_F(MyGameManagerTest, LosingTheFocusWhilePlayingPausesButNotUnderAPanel) {
  Build({});
  Run(1);
  // With the briefing open the game is not being played yet, so losing the focus must leave it
  // alone.
  gm->OnApplicationFocus(false);
  EXPECT_FALSE(MyGameManager::GamePaused) << "the briefing is up";
  gm->btn_Done();
  // Gaining the focus must not pause, so the pause below can come from nothing but the loss of it.
  gm->OnApplicationFocus(true);
  EXPECT_FALSE(MyGameManager::GamePaused);
  gm->OnApplicationFocus(false);
  EXPECT_TRUE(MyGameManager::GamePaused);
  EXPECT_TRUE(Active(gm->pausePanel));
  EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(MyGameManagerTest, RobotToCarByTheKeyE) {
  Play();
  robot->transform()->setPosition({3.f, 0.f, 7.f});
  robot->transform()->setEulerAngles({0.f, 30.f, 0.f});
  Input::SetKey(KeyCode::E, true);
  // The key is set by hand because Press would run a second frame, and these checks are about the
  // state right after the frame that starts the change.
  Run(1);
  Input::SetKey(KeyCode::E, false);
  EXPECT_TRUE(Debug::Contains("The Current Position Of Transformer Player is(3.00, 0.00, 7.00)"));
  EXPECT_TRUE(rigToCar->activeSelf());
  EXPECT_TRUE(companion->activeSelf());
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_EQ(rigToCar->transform()->position(), Vec3(3.f, 0.f, 7.f));
  EXPECT_EQ(MyGameManager::CurPlayerType, 1) << "the car takes over at the rig's last event";
  for (const auto& z : robotZones->zones) EXPECT_FALSE(z->graphicVisible());
  EXPECT_FALSE(TouchLayer::ChangeOccour2) << "the robot's touch layer took it";
  // With key emulation off, the zone cannot send another E while the rig plays.
  EXPECT_FALSE(robotZones->zones[3]->emulateKey);

  // 36 frames have now run since the key went down, which is 0.6 s: past the event at 0.5 s and
  // well before the one at 1.0 s.
  Run(35);  // first event at 0.5 s: the models swap
  EXPECT_TRUE(Debug::Contains("Rorater False"));
  EXPECT_FALSE(toCar->Robot->activeSelf());
  EXPECT_FALSE(companion->activeSelf());
  EXPECT_TRUE(toCar->AnimatedCar->activeSelf());

  Run(35);  // last event at 1.0 s: the car is made, the display follows in the next frame
  EXPECT_TRUE(Debug::Contains("Player Type 1"));
  EXPECT_TRUE(Debug::Contains("Converted 2"));
  EXPECT_TRUE(Debug::Contains("Change Event 1"));
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_FALSE(MyGameManager::ChangeEventCall);
  ASSERT_TRUE(gm->CarRunning);
  // The car is made 4 units above the model it replaces.
  EXPECT_NEAR(gm->CarRunning->transform()->position().y, toCar->AnimatedCar->transform()->position().y + 4.f, 1e-4);
  EXPECT_EQ(gm->CarRunning->name(), "Car1(Clone)");
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->CarCanvas));
  EXPECT_FALSE(Active(gm->TransGamePlay));
  EXPECT_FALSE(Active(gm->TransformerCamera));
  EXPECT_FALSE(Active(gm->SweatchWeaponButton));
  EXPECT_TRUE(Active(gm->btnPauseO));
  EXPECT_EQ(Followed(), gm->CarRunning.get());
  EXPECT_TRUE(robotZones->zones[0]->graphicVisible());
  EXPECT_FALSE(robotZones->zones[3]->graphicVisible());
  // By now 71 frames, about 1.18 s, have passed and the clip lasts 1.2 s, so the rig is put away
  // by its last event and not by the end of the clip.
  EXPECT_FALSE(rigToCar->activeSelf()) << "a played-out rig waits for the next change";
}

TEST_F(MyGameManagerTest, CarToRobotPlacesTheRigFourUnitsAlongWorldMinusZ) {
  Play();
  ToCar();
  // A Ref turns false once its object is destroyed, which is how the later check sees that this
  // car is gone.
  Ref<GameObject> car = gm->CarRunning;
  car->transform()->setPosition({20.f, 1.f, 30.f});
  car->transform()->setEulerAngles({0.f, 90.f, 0.f});  // heading +x: the offset ignores it
  ASSERT_TRUE(world->Click("Canvas/CarCanvas/CarPanel/btnToRobot"));
  // The z value falls from 30 to 26 and x stays 20. An offset along the car's heading would have
  // changed x and left z at 30.
  EXPECT_EQ(gm->offSet(), Vec3(20.f, 1.f, 26.f));
  EXPECT_EQ(rigToRobot->transform()->position(), Vec3(20.f, 1.f, 26.f));
  EXPECT_TRUE(Debug::Contains("The Position Of Shark Isssss(20.00, 1.00, 30.00)"));
  EXPECT_FALSE(car->activeSelf());
  EXPECT_FALSE(Active(gm->CarCanvas));
  EXPECT_EQ(MyGameManager::LastType, 4);
  // The player type stays 2 until the rig's last event, although the car is already hidden.
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);

  Run(36);  // first event: the robot model appears where the car model was
  EXPECT_TRUE(toRobot->Robot->activeSelf());
  EXPECT_FALSE(toRobot->AnimatedCar->activeSelf());
  Run(35);
  EXPECT_EQ(MyGameManager::CurPlayerType, 1);
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_EQ(robot->transform()->position(), toRobot->Robot->transform()->position());
  // The car's heading of 90 degrees is passed on through the rig to the robot.
  EXPECT_NEAR(robot->transform()->eulerAngles().y, 90.f, 1e-3);
  EXPECT_TRUE(Active(gm->TransGamePlay));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->SweatchWeaponButton));
  EXPECT_EQ(Followed(), robot);
  for (int i : {0, 2, 3, 5, 6, 7}) EXPECT_TRUE(robotZones->zones[i]->graphicVisible()) << "zone " << i;
  EXPECT_FALSE(robotZones->zones[1]->graphicVisible());
  EXPECT_TRUE(robotZones->zones[3]->emulateKey) << "the transform zone works again";

  // Together with the 71 frames above this makes 311 frames, or 5.18 s, since the car was put
  // away.
  Run(4 * 60);
  EXPECT_FALSE(car) << "the old car is removed after 5 s";

  // A second round trip replays both rigs from their start.
  ToCar();
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_TRUE(gm->CarRunning);
  gm->btnCarToTransformer();
  Run(75);
  EXPECT_EQ(MyGameManager::CurPlayerType, 1);
  EXPECT_TRUE(robot->activeSelf());
}

TEST_F(MyGameManagerTest, CarToFlyingCarAndBack) {
  // An open tutorial sets the time scale to 0 after 3.5 s, and the removal times measured below
  // would then never run out.
  PreferencesStore::Shared().SetInt("TutOnce", 1);  // the tutorial has its own test
  Play();
  ToCar();
  Ref<GameObject> car = gm->CarRunning;
  car->transform()->setPosition({5.f, 1.f, 5.f});
  ASSERT_TRUE(world->Click("Canvas/CarCanvas/CarPanel/btnFly"));
  EXPECT_EQ(MyGameManager::CurPlayerType, 3);
  EXPECT_EQ(TouchLayer::PlayerState, 3);
  ASSERT_TRUE(gm->CarFlying);
  // The flying car starts 10 units above the car, so y goes from 1 to 11.
  EXPECT_EQ(gm->CarFlying->transform()->position(), Vec3(5.f, 11.f, 5.f));
  EXPECT_FALSE(car->activeSelf());
  // The type and the flying car change within the click, while cameras, panels and the map follow
  // in the next frame.
  Run(1);
  EXPECT_TRUE(Debug::Contains("Change Event 2"));
  EXPECT_TRUE(Active(gm->AirCamera));
  EXPECT_TRUE(Active(gm->AirGamePlay));
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_FALSE(Active(gm->CarCanvas));
  EXPECT_TRUE(Active(gm->FlyCarButton));
  EXPECT_EQ(Followed(), gm->CarFlying.get());
  EXPECT_EQ(airView->target.get(), gm->CarFlying.get());
  EXPECT_FALSE(Active(gm->MainCamera));
  // One more frame lets the newly shown touch layer pick up the flag and set its zones.
  Run(1);
  EXPECT_FALSE(TouchLayer::ChangeOccour);
  EXPECT_TRUE(airZones->zones[1]->graphicVisible());
  EXPECT_FALSE(airZones->zones[2]->graphicVisible());
  EXPECT_FALSE(airZones->zones[3]->graphicVisible());

  // 542 frames since the change are 9.03 s, and the 62 that follow bring it to 10.07 s, just past
  // the limit.
  Run(9 * 60);
  EXPECT_TRUE(car) << "the car left behind stays 10 s";
  Run(62);
  EXPECT_FALSE(car);

  // T lands: an upright car at the flying car's position.
  Ref<GameObject> flying = gm->CarFlying;
  flying->transform()->setPosition({7.f, 12.f, 9.f});
  // Tilted about all three axes, so the check for no rotation also shows that the heading of 45
  // degrees is dropped.
  flying->transform()->setEulerAngles({10.f, 45.f, 5.f});
  Press(KeyCode::T);
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_EQ(MyGameManager::LastType, 3);
  EXPECT_EQ(TouchLayer::PlayerState, 2);
  ASSERT_TRUE(gm->CarRunning);
  EXPECT_EQ(gm->CarRunning->transform()->position(), Vec3(7.f, 12.f, 9.f));
  EXPECT_LT(math::Angle(gm->CarRunning->transform()->rotation(), math::Identity()), 1e-3f);
  EXPECT_FALSE(flying->activeSelf());
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->CarCanvas));
  EXPECT_FALSE(Active(gm->AirCamera));
  EXPECT_FALSE(Active(gm->AirGamePlay));
  EXPECT_FALSE(Active(gm->FlyCarButton));
  EXPECT_EQ(Followed(), gm->CarRunning.get());
  // With the two frames of the key press this makes 302 frames, just over 5 s.
  Run(5 * 60);
  EXPECT_FALSE(flying);
}

TEST_F(MyGameManagerTest, ARigWithoutTransformationRigsKeepsItsForm) {
  Build({});
  // Emptied after Build and before the first frame, so the manager never runs with the list
  // filled.
  gm->RotatingTransformer.clear();
  Run(1);
  gm->btn_Done();
  Press(KeyCode::E);
  // Longer than a whole change takes, so a change that had wrongly begun would have finished by
  // now.
  Run(80);
  EXPECT_EQ(MyGameManager::CurPlayerType, 1);
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_FALSE(Debug::Contains("has no entry")) << "nothing to report: the rig has one form";
}

TEST_F(MyGameManagerTest, KeysOfOtherFormsDoNothing) {
  Play();
  // T belongs to the flying form and E to the robot; each is pressed here in forms where it has no
  // meaning.
  Press(KeyCode::T);
  EXPECT_EQ(MyGameManager::CurPlayerType, 1);
  EXPECT_FALSE(gm->CarRunning);
  ToCar();
  Ref<GameObject> car = gm->CarRunning;
  Press(KeyCode::E);
  Press(KeyCode::T);
  Run(80);
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  // The same object as before, so no second car was made in its place.
  EXPECT_EQ(gm->CarRunning.get(), car.get());
  EXPECT_FALSE(rigToCar->activeSelf());
  gm->CarToFlyCar();
  Press(KeyCode::E);
  EXPECT_EQ(MyGameManager::CurPlayerType, 3);
}

TEST_F(MyGameManagerTest, TutorialComesOnlyWhileTutOnceIsZero) {
  for (int tutOnce : {0, 1}) {
    SCOPED_TRACE(tutOnce);
    world = std::make_unique<World>();
    // The store outlives the world, and the first pass leaves 1 in it, so the value is written in
    // each pass.
    PreferencesStore::Shared().SetInt("TutOnce", tutOnce);
    Play();
    ToCar();
    gm->CarToFlyCar();
    Run(3 * 60);
    EXPECT_FALSE(Active(gm->TutorialPanel)) << "not before 3.5 s";
    // 211 frames since the start of the flight are 3.52 s, just past the wait of 3.5 s.
    Run(31);
    EXPECT_EQ(Active(gm->TutorialPanel), tutOnce == 0);
    if (tutOnce == 0) {
      EXPECT_EQ(PreferencesStore::Shared().GetInt("TutOnce", 0), 1);
      EXPECT_EQ(Time::timeScale(), 0.f);
      EXPECT_FALSE(Active(gm->GamePlayPanel));
      EXPECT_FALSE(Active(gm->TouchControls));
      ASSERT_TRUE(world->Click("Canvas/TutorialPanel/btnClose"));
      EXPECT_EQ(Time::timeScale(), 1.f);
      EXPECT_TRUE(Active(gm->GamePlayPanel));
      EXPECT_TRUE(Active(gm->TouchControls));
    }
  }
}

TEST_F(MyGameManagerTest, ASecondEWhileTheRigPlaysChangesNothing) {
  Play();
  Press(KeyCode::E);
  Run(35);  // past the first event: the companion is put away
  ASSERT_FALSE(companion->activeSelf());
  Press(KeyCode::E);
  EXPECT_FALSE(companion->activeSelf()) << "the companion does not come back";
  EXPECT_EQ(Debug::Count("The Current Position Of Transformer Player is"), 1);
  // 79 frames have passed since the first E. Had the second E restarted the rig, its last event
  // would fall due near frame 98, and the car would not exist yet.
  Run(40);
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_TRUE(gm->CarRunning);
}

TEST_F(MyGameManagerTest, NoTutorialOverAnEndedLevel) {
  PreferencesStore::Shared().SetInt("TutOnce", 0);
  Play();
  ToCar();
  gm->CarToFlyCar();
  // The health runs out in the first frame of the flight, long before the tutorial is due at 3.5
  // s.
  MyGameManager::PlayerHealth = 0;
  Run(4 * 60);
  EXPECT_TRUE(Active(gm->GameOver));
  EXPECT_FALSE(Active(gm->TutorialPanel));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("TutOnce", 0), 0) << "it is still owed for a later flight";
}

TEST_F(MyGameManagerTest, AChangeFinishingAfterTheLevelEndedLeavesTheDisplay) {
  Play();
  Press(KeyCode::E);
  // The loss is noticed in the third frame, so its one-second wait ends shortly after the rig's
  // last event at 1.0 s. The change can therefore still finish before the world is stopped.
  MyGameManager::PlayerHealth = 0;  // lost while the rig animates
  Run(80);
  EXPECT_TRUE(MyGameManager::GameEnd);
  EXPECT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_TRUE(MyGameManager::ChangeEventCall) << "the change stays pending";
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_FALSE(Active(gm->CarCanvas));
  EXPECT_FALSE(Debug::Contains("Change Event"));
}

TEST_F(MyGameManagerTest, WeaponSwitchTogglesTheFirstTwoWeapons) {
  Play();
  // Weapon 1 goes to 0, and the other values tried, including 2 and -1, go to 1.
  struct Case {
    int from, to;
  } cases[] = {{2, 1}, {1, 0}, {0, 1}, {-1, 1}};
  for (const Case& c : cases) {
    robotWeapons->CurrentWeapon = c.from;
    ASSERT_TRUE(world->Click("Canvas/GamePlayPanel/btnWeapon"));
    EXPECT_EQ(robotWeapons->CurrentWeapon, c.to) << "from " << c.from;
  }
  ToCar();
  gm->CarToFlyCar();
  // Taken from the clone in flight; the component on the template is a different one.
  auto* flying = gm->CarFlying->GetComponent<WeaponController>();
  flying->CurrentWeapon = 1;
  gm->switchWeapons();
  EXPECT_EQ(flying->CurrentWeapon, 0);
  EXPECT_EQ(robotWeapons->CurrentWeapon, 1) << "the robot's weapons are left alone";
}

TEST_F(MyGameManagerTest, TouchLayerAppliesTheFlagsToTheFirstActiveController) {
  Play();
  struct Case {
    int state;
    // Zone indices whose graphic must be visible or hidden after the flag is applied. Zones in
    // neither list are not checked for that state.
    std::vector<int> shown, hidden;
  } cases[] = {{3, {1}, {2, 3}}, {1, {2, 3}, {1}}, {2, {}, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The graphics start opposite to the main change expected: all hidden for state 1, which has
    // to show zones 2 and 3, and all visible for the states that have to hide some.
    for (const auto& z : robotZones->zones) z->SetGraphicVisible(c.state != 1);
    TouchLayer::PlayerState = c.state;
    TouchLayer::ChangeOccour = true;
    Run(1);
    EXPECT_FALSE(TouchLayer::ChangeOccour);
    for (int i : c.shown) EXPECT_TRUE(robotZones->zones[i]->graphicVisible()) << i;
    for (int i : c.hidden) EXPECT_FALSE(robotZones->zones[i]->graphicVisible()) << i;
  }
  // Emulation is switched off first so that the change to state 1 has to switch it on again;
  // ChangeOccour2 then switches it off once more.
  robotZones->SetKeyEmulation(3, false);
  TouchLayer::PlayerState = 1;
  TouchLayer::ChangeOccour = true;
  Run(1);
  EXPECT_TRUE(robotZones->zones[3]->emulateKey);
  TouchLayer::ChangeOccour2 = true;
  Run(1);
  EXPECT_FALSE(robotZones->zones[3]->emulateKey);
  EXPECT_FALSE(TouchLayer::ChangeOccour2);
}

TEST_F(MyGameManagerTest, LevelCompletePaysOnceUnlocksByTheRuleAndReports) {
  struct Case {
    int level, unlock, total;
    int unlockAfter;
    bool nextShown;
  } cases[] = {
      {2, 2, 5, 3, true},   // the highest open level opens the next
      {1, 4, 5, 4, true},   // replaying an older level opens nothing
      {5, 5, 5, 5, false},  // the last level opens nothing and has no Next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.total << ", unlock " << c.unlock);
    world = std::make_unique<World>();
    Analytics::ClearRecord();
    SceneSpec spec;
    spec.level = c.level;
    spec.levelUnlock = c.unlock;
    spec.coins = 100;
    spec.times.assign(c.total, 180.f);
    Play(spec);
    // Two frames run before the level ends, leaving about 45.17 s. The time used is 134.83 s, and
    // the panel must show 02:15, not cut it to 02:14.
    gm->myTime = 45.2f;
    for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
    for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
    Run(2);
    ASSERT_TRUE(MyGameManager::GameEnd);
    // The 100 coins from the profile plus 500 for the level.
    EXPECT_EQ(Preferences::Instance()->Coins(), 600) << "paid at once";
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), c.unlock) << "unlocked after 2.5 s";
    EXPECT_FALSE(Active(gm->LevelComplete));
    Run(152);  // shown after 2.5 s; the panel's own start runs in the frame after
    EXPECT_TRUE(Active(gm->LevelComplete));
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), c.unlockAfter);
    EXPECT_EQ(Active(gm->nextButton), c.nextShown);
    EXPECT_FALSE(Active(gm->GamePlayPanel));
    EXPECT_FALSE(Active(gm->TouchControls));
    EXPECT_EQ(Time::timeScale(), 1.f) << "the panel lets the world run again";
    EXPECT_EQ(complete->RemTime->text, "02:15") << "180 s - 45.2 s = 134.8 s";
    EXPECT_EQ(complete->TotalCoins->text, "600");
    // Five more seconds with the panel open give a second payment or a second event the chance to
    // show up.
    Run(300);
    EXPECT_EQ(Preferences::Instance()->Coins(), 600) << "paid once";
    const auto events = Events("Level_comp");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Value(events[0], "LevelNo"), c.level);
    EXPECT_EQ(Value(events[0], "TotalCoins"), 600);
    EXPECT_EQ(Value(events[0], "Selected_Player"), 1);
    EXPECT_TRUE(Events("Level_Failed").empty());
  }
}

TEST_F(MyGameManagerTest, LevelCompleteInTheCarFormShowsTheRobotCamera) {
  Play();
  ToCar();
  for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
  for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
  // The enemies are gone after the first frame, and the 2.5 s wait takes 150 more, so the panel is
  // up by frame 160.
  Run(160);
  EXPECT_TRUE(Active(gm->LevelComplete));
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  EXPECT_FALSE(Active(gm->CarPanel));
}

TEST_F(MyGameManagerTest, GameOverStopsTheWorldAndReportsItsValues) {
  SceneSpec spec;
  spec.level = 3;
  spec.levelUnlock = 3;
  spec.coins = 40;
  Play(spec);
  gm->myTime = 77.5f;
  // Below zero, to show that the health need not be exactly 0 for a loss and that the report
  // carries the value as it is, without raising it to 0.
  MyGameManager::PlayerHealth = -20;
  Run(1);
  ASSERT_TRUE(MyGameManager::GameEnd);
  EXPECT_TRUE(AudioListener::pause()) << "sound stops at once";
  // Read after the frame that ended the level, since that is the time the timer must keep and the
  // report must carry.
  const float left = gm->myTime;
  Run(30);
  EXPECT_FALSE(Active(gm->GameOver)) << "one second of play first";
  EXPECT_EQ(gm->myTime, left) << "the timer is off once the level has ended";
  // 62 frames since the loss are 1.03 s, just past the one-second wait.
  Run(32);
  EXPECT_TRUE(Active(gm->GameOver));
  EXPECT_FALSE(Active(gm->TimeUpPanel));
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_FALSE(Active(gm->btnSkip)) << "level 3 of 3: nothing to skip to";
  EXPECT_FALSE(Active(gm->GamePlayPanel));
  const auto events = Events("Level_Failed");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Value(events[0], "LevelNo"), 3);
  EXPECT_EQ(Value(events[0], "TotalCoins"), 40);
  EXPECT_NEAR(Value(events[0], "Time"), left, 1e-4);
  EXPECT_EQ(Value(events[0], "PlayerHealth"), -20);
  EXPECT_EQ(Preferences::Instance()->Coins(), 40);
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 3);
}

TEST_F(MyGameManagerTest, CountUpRisesByTheWholePartOfTwoHundredTwentyTimesFrameTime) {
  Play();
  for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
  for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
  Run(1);
  while (!Active(gm->LevelComplete)) Run(1);
  std::vector<std::string> shown;
  // The limit of 200 ends the loop if the count never arrives. At 3 points a frame, 500 takes
  // about 167 frames.
  for (int i = 0; i < 200 && complete->currentDisplayScore < 500.f; ++i) {
    Run(1);
    shown.push_back(complete->field->text);
  }
  // The panel starts in a frame that began while time stood still: 0 points in that one.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "0");
  // 220 / 60 is 3.67, and its whole part is 3. After 166 such steps the count is 498, and the next
  // one would give 501, so the last text also shows that the count stops at the target.
  EXPECT_EQ(shown[1], "3");
  EXPECT_EQ(shown[2], "6");
  EXPECT_EQ(shown[3], "9");
  EXPECT_EQ(shown.back(), "500");
  EXPECT_EQ(complete->currentDisplayScore, 500.f);

  // At more frames per second than 220 the count still moves.
  complete->currentDisplayScore = 0.f;
  complete->StartCoroutine(complete->CountUpToTarget());
  // 220 / 500 is 0.44, whose whole part is 0. Ten frames must still give at least 10 points, so a
  // step is never less than 1.
  for (int i = 0; i < 10; ++i) Run(1, 1.f / 500.f);
  EXPECT_GE(complete->currentDisplayScore, 10.f);
}

TEST_F(MyGameManagerTest, NextRaisesTheLevelOnceAndReloadsTheScene) {
  // Static, because the scene callback captures nothing and could not reach a local variable. It
  // is set to 0 separately, since a static keeps its value if the test is repeated in one process.
  static int built;
  built = 0;
  World::RegisterScene(2, MyGameManager::kGameplayScene, [](World&) { ++built; });
  SceneSpec spec;
  spec.level = 1;
  spec.levelUnlock = 1;
  Play(spec);
  // Both calls come without a frame between them, before the reload can replace the manager. The
  // level must go from 1 to 2 and not to 3.
  gm->btn_Next();
  gm->btn_Next();
  EXPECT_EQ(Preferences::Instance()->Level(), 2) << "a double press skips no level";
  Run(2 * 60);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(world->activeSceneName(), "Main_Scene 1");
}

TEST_F(MyGameManagerTest, SkipVideoResults) {
  SceneSpec spec;
  spec.level = 2;
  spec.levelUnlock = 2;
  spec.coins = 10;
  spec.times.assign(5, 100.f);
  Play(spec);
  // The results are handed straight to the handler, so no video network is needed here.
  gm->HandleShowResult(VideoAdShowResult::Failed);
  EXPECT_EQ(Debug::Count("The ad failed to be shown."), 1);
  gm->HandleShowResult(VideoAdShowResult::Skipped);
  EXPECT_EQ(Debug::Count("The ad was skipped before reaching the end."), 1);
  EXPECT_EQ(Preferences::Instance()->Level(), 2) << "no reward for a skipped or failed video";

  static int built;
  // Registered again so that loads of this scene count in this test's own variable.
  World::RegisterScene(2, MyGameManager::kGameplayScene, [](World&) { ++built; });
  // The test world has no scene loaded; the reload goes by the running scene's build index.
  world->LoadSceneNow(MyGameManager::kGameplayScene);
  // The load above has already run the callback once, so the count starts over here.
  built = 0;
  // The registered callback creates no objects, so the level has to be built again in the loaded
  // scene.
  Build(spec);
  Preferences::Instance()->SetLevel(2);
  Run(1);
  gm->HandleShowResult(VideoAdShowResult::Finished);
  EXPECT_TRUE(Debug::Contains("The ad was successfully shown."));
  EXPECT_EQ(Preferences::Instance()->Level(), 3);
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 3);
  EXPECT_EQ(Preferences::Instance()->Coins(), 10) << "skipping pays no coins";
  Run(1);
  EXPECT_EQ(built, 1) << "the scene is reloaded at the end of the frame";
}

TEST_F(MyGameManagerTest, SkipButtonShowsTheRewardedPlacementWhenReady) {
  // The settings have the network offer a video after 0.1 s and end a rewarded one as skipped, so
  // the result below is known in advance.
  DeploymentSettings::SetCurrent(DeploymentSettings::FromText(
      R"({"ads":{"videonet":{"ids":{"game":"g-1"},"behaviour":{"default":{"fill":"always","loadDelay":0.1,)"
      R"("callbacks":"other","showSeconds":0.5,"rewardedOutcome":"skipped"}}}}})",
      "test"));
  // The network and the queue are static, so they are emptied before the test and again at its
  // end, together with the settings.
  VideoAdNetwork::Reset();
  MainThreadQueue::Clear();
  Play({});
  gm->btn_Skip();
  EXPECT_FALSE(Debug::Contains("The ad")) << "no video ready: nothing happens";
  VideoAdNetwork::Initialize("g-1", true);
  // 30 frames are half a second, well over the load delay of 0.1 s.
  Run(30);
  ASSERT_TRUE(VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement));
  gm->btn_Skip();
  // The frame in which the result arrives is not fixed, so the test looks after each step and
  // gives up after 120.
  for (int i = 0; i < 120 && !Debug::Contains("The ad was skipped"); ++i) Run(1);
  EXPECT_TRUE(Debug::Contains("The ad was skipped before reaching the end."));
  EXPECT_EQ(Preferences::Instance()->Level(), 1);
  VideoAdNetwork::Reset();
  MainThreadQueue::Clear();
  DeploymentSettings::SetCurrent({});
}

TEST_F(MyGameManagerTest, InterfaceSoundPlaysTheChosenClipOnTheManagersSource) {
  Build({});
  // The position in this list is the number passed to PlaySound: 0 is morph and 1 is click.
  gm->BtnClickClip.push_back(AudioClip::Tone("morph", 220.f, 0.3f));
  gm->BtnClickClip.push_back(AudioClip::Tone("click", 880.f, 0.05f));
  Run(1);
  auto* src = gm->gameObject()->GetComponent<AudioSource>();
  gm->PlaySound(1);
  EXPECT_EQ(src->clip->name(), "click");
  EXPECT_TRUE(src->isPlaying());
  gm->PlaySound(0);
  EXPECT_EQ(src->clip->name(), "morph");
  // The list has two clips, so 7 is out of range and must be reported in the log.
  gm->PlaySound(7);
  EXPECT_TRUE(Debug::Contains("no interface sound 7"));
}

}  // namespace
}  // namespace level_test
