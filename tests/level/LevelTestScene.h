/*
 * Sets up and tears down the state around one level test and offers short calls to play it. The
 * fixture's constructor points the data folder, the preferences store and several process-wide
 * flags at a known start, and its destructor puts them back. Build writes the profile and then
 * creates the objects, leaving pointers to them in the fixture's fields; it steps no frame itself,
 * so a test may still change the scene before the first Run. Play goes on to the point where the
 * robot can be controlled, and ToCar from there to the car form. Active and Followed read the
 * outcome.
 */
#pragma once
// A small level for the level-play tests: the GameManager with every reference it uses, one
// player rig with both transformation rigs (clip events at 0.5 s and 1.0 s), the HUD, the panels,
// the control layers and a given number of enemies per level, on a fresh profile in a temporary
// data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/CompletePanelScript.h"
#include "level/LevelStartCamera.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "level/TransformerToCar.h"
#include "level/levelManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchZone.h"
#include "platform/kits/CarCamera.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/HeroController.h"
#include "platform/kits/MiniMap.h"
#include "platform/kits/TypewriterText.h"
#include "platform/kits/WeaponController.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "player/HeroCamera.h"
#include "player/HeroWeapon.h"
#include "profile/Preferences.h"
#include "support/TestWorld.h"

namespace level_test {

using namespace sf;

struct SceneSpec {
  // 1 gives the free mode and 2 the numbered levels.
  int gameMode = 2;
  // Counted from 1, so level 3 uses lm->Levels[2]. The number goes into the profile unchecked,
  // which lets a test ask for a level the scene does not have.
  int level = 1;
  int levelUnlock = 1;
  int coins = 0;
  // Time limits in seconds, one per level. The size of this list also sets the number of levels,
  // content objects, spawn points and objective texts.
  std::vector<float> times{120.f, 150.f, 180.f};
  int roboEnemies = 3;  ///< per level
  int flyEnemies = 2;   ///< per level
};

class LevelTest : public test::WorldTest {
protected:
  LevelTest() {
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array and not a string literal.
    char tmpl[] = "/tmp/sf-level-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // Read before Init replaces it, because the destructor has to restore this folder.
    oldData_ = DataFolders::Data();
    DataFolders::Init(dir_);
    // A profile object cached by an earlier test would otherwise be carried over into the new
    // store.
    Preferences::DropInstanceForTests();
    PreferencesStore::OpenShared(dir_ + "/prefs.db");
    // The analytics record, the audio pause and the time scale are static and outlive a test. A
    // lost level, for example, leaves the time scale at 0, which would freeze the next test.
    Analytics::ClearRecord();
    AudioListener::setPause(false);
    Time::setTimeScale(1.f);
  }
  ~LevelTest() override {
    // The world goes first, so that its components are destroyed while the preferences and the
    // store still exist.
    world.reset();
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();
    DataFolders::Init(oldData_);
    Time::setTimeScale(1.f);
    AudioListener::setPause(false);
    TouchLayer::ResetFlags();
    // With an error code, remove_all reports a failed deletion without throwing, which matters
    // inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A null parent makes a root object. The object is created in the current world, so a world must
  // exist before the call.
  static GameObject* Obj(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* o = World::Current()->Create(name, parent);
    o->SetActive(active);
    return o;
  }
  static GameObject* Panel(GameObject* parent, const std::string& name, bool active) {
    GameObject* o = UiFactory::CreatePanel(parent, name, {0.f, 0.f, 400.f, 300.f}, Vec4(0.2f))->gameObject();
    o->SetActive(active);
    return o;
  }
  // The button calls the manager's method by its name in op, so gm must be set before the first
  // call. The name serves as the caption too, and as the last part of the path that tests click,
  // such as Canvas/PausePanel/btnResume.
  Button* Btn(GameObject* parent, const std::string& name, const std::string& op, bool active = true) {
    Button* b = UiFactory::CreateButton(parent, name, {10.f, 10.f, 120.f, 40.f}, name);
    b->onClick.AddCall(gm, op);
    b->gameObject()->SetActive(active);
    return b;
  }
  // Robot to car swaps the models at TrasformerToCarAnimatedEvent and ends at
  // CarToTrasformerAnimatedEvent; car to robot has them the other way round.
  static std::shared_ptr<AnimationClip> RigClip(const std::string& name, bool robotFirst) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->AddEvent(0.5f, robotFirst ? "TrasformerToCarAnimatedEvent" : "CarToTrasformerAnimatedEvent");
    clip->AddEvent(1.0f, robotFirst ? "CarToTrasformerAnimatedEvent" : "TrasformerToCarAnimatedEvent");
    // The clip runs on for 0.2 s after its last event, so a test can tell what the event does from
    // what the end of the clip does.
    clip->setLength(1.2f);
    return clip;
  }
  // A transformation rig: an inactive root with a clip player, the two models and the events.
  GameObject* TransformRig(const std::string& name, bool robotFirst, TransformerToCar** out) {
    // The model that the change starts from is the visible one: the robot when robotFirst is true,
    // the car otherwise. The component is also handed back through out, so that Build can fill in
    // its remaining references.
    GameObject* rig = Obj(nullptr, name, false);
    auto* player = rig->AddComponent<ClipPlayer>();
    player->AddClip(RigClip(name + "Clip", robotFirst));
    GameObject* robotModel = Obj(rig, "Robot", robotFirst);
    GameObject* carModel = Obj(rig, "AnimatedCar", !robotFirst);
    // One unit apart, the two models have different positions, so a check on a position shows
    // which model it came from.
    carModel->transform()->setLocalPosition({0.f, 0.f, 1.f});
    auto* t = rig->AddComponent<TransformerToCar>();
    t->Robot = robotModel;
    t->AnimatedCar = carModel;
    *out = t;
    return rig;
  }

  // The order matters: the profile is written before any object exists, and gm is set before the
  // buttons that are bound to it. After a test replaces the world it must call this again, since
  // the fields still point into the old one.
  void Build(const SceneSpec& spec) {
    spec_ = spec;
    Preferences* p = Preferences::Instance();
    p->SetGameMode(spec.gameMode);
    p->SetLevel(spec.level);
    p->SetLevelUnlock(spec.levelUnlock);
    // The scene has a single rig, so 1 is the one choice that matches it.
    p->SetItemselected(1);
    p->SetCoins(spec.coins);

    World::BuildScope scope(*world);
    // The level props come first so that their start runs before the manager's.
    GameObject* props = Obj(nullptr, "LevelManager");
    lm = props->AddComponent<levelManager>();

    GameObject* gmObj = Obj(nullptr, "GameManager");
    gmObj->AddComponent<AudioSource>()->playOnAwake = false;
    gm = gmObj->AddComponent<MyGameManager>();
    gm->totalLevels = static_cast<int>(spec.times.size());
    gm->TimeForEachLevel = spec.times;
    for (size_t i = 0; i < spec.times.size(); ++i) gm->LevelObjectiveText.push_back("Objective " + std::to_string(i + 1));
    // A value that is none of the default limits, so a test that finds 180 or 240 knows that the
    // manager set it.
    gm->myTime = 42.f;
    gm->Env = Obj(nullptr, "Env", false);

    // Level content: enemies of each level under their own object.
    for (size_t i = 0; i < spec.times.size(); ++i) {
      // The enemies are active themselves but sit under an inactive root, so they become active in
      // the hierarchy when their level's content is switched on.
      GameObject* content = Obj(nullptr, "Level" + std::to_string(i + 1), false);
      for (int r = 0; r < spec.roboEnemies; ++r) Obj(content, "Robo" + std::to_string(r))->setTag("RoboEnemy");
      for (int f = 0; f < spec.flyEnemies; ++f) Obj(content, "Fly" + std::to_string(f))->setTag("FlyEnemy");
      lm->Levels.push_back(content);
      GameObject* spawn = Obj(nullptr, "Spawn" + std::to_string(i + 1));
      // Each level has its own place, 10 units apart along x: level 1 at x = 10, level 3 at x =
      // 30. A wrong spawn point therefore shows in the position.
      spawn->transform()->setPosition({10.f * (i + 1), 0.f, 5.f});
      spawn->transform()->setEulerAngles({0.f, 90.f, 0.f});
      lm->spawningPoints.push_back(spawn);
    }
    gm->FreeModeLevel = Obj(nullptr, "FreeMode", false);
    // The free mode gets ground enemies alone; flyEnemies has no effect here.
    for (int r = 0; r < spec.roboEnemies; ++r) Obj(gm->FreeModeLevel, "FreeRobo" + std::to_string(r))->setTag("RoboEnemy");

    // Cameras.
    auto cam = [&](const std::string& name, float depth, bool active) {
      GameObject* o = Obj(nullptr, name, active);
      o->AddComponent<Camera>()->depth = depth;
      return o;
    };
    // The cameras start inactive, so one that is found active was switched on during play.
    gm->MainCamera = cam("MainCamera", 0.f, false);
    gm->TransformerCamera = cam("TransformerCamera", 1.f, false);
    gm->CarCamera = cam("CarCamera", 1.f, false);
    carFollow = gm->CarCamera->AddComponent<CarCamera>();
    gm->AirCamera = cam("AirCamera", 1.f, false);
    airView = gm->AirCamera->AddComponent<FlightView>();
    gm->AnimatedCamera = cam("AnimatedCamera", 2.f, false);
    auto* introAnim = gm->AnimatedCamera->AddComponent<Animator>();
    // Declared so that a test can read back the level number given to the intro animation.
    introAnim->AddInteger("Level");
    introAnim->AddState("Idle");
    gm->AnimatedCamera->AddComponent<LevelStartCamera>();
    lm->LevelOnCamera = gm->AnimatedCamera;
    lm->mainCamera = gm->MainCamera;
    gm->MiniMap = Obj(nullptr, "MiniMap");
    gm->MiniMap->AddComponent<MiniMap>();

    // Player rig 1.
    robot = Obj(nullptr, "Robot1", false);
    robot->setTag("Player");
    robot->AddComponent<HeroController>();
    heroCamera = robot->AddComponent<HeroCamera>();
    heroCamera->cam = gm->TransformerCamera->transform();
    // The camera and the weapons start disabled; tests expect them enabled once the briefing
    // closes.
    heroCamera->setEnabled(false);
    robotWeapons = robot->AddComponent<HeroWeapon>();
    robotWeapons->setEnabled(false);
    gm->TrasformerPlayers.push_back(robot);
    lm->Players.push_back(robot);
    // The car and the flying car are templates. Play happens on clones, which tests reach through
    // gm->CarRunning and gm->CarFlying.
    carTemplate = world->CreateTemplate("Car1");
    gm->CarPlayers.push_back(carTemplate);
    flyTemplate = world->CreateTemplate("FlyCar1");
    flyTemplate->setTag("FlyCar");
    flyTemplate->AddComponent<WeaponController>();
    gm->FlyingCars.push_back(flyTemplate);
    rigToCar = TransformRig("RobotToCarRig", true, &toCar);
    toCar->PlayerCar = carTemplate;
    companion = Obj(nullptr, "Companion1", false);
    toCar->RobotRotater = companion;
    gm->RotatingTransformer.push_back(rigToCar);
    gm->RoboRotater.push_back(companion);
    rigToRobot = TransformRig("CarToRobotRig", false, &toRobot);
    // The two rigs differ in what they end with: this one brings back the existing robot, while
    // the other makes a new car from a template.
    toRobot->PlayerTrans = robot;
    gm->RotatingCars.push_back(rigToRobot);

    // UI.
    GameObject* canvas = UiFactory::CreateCanvas(*world, "Canvas");
    gm->GamePlayPanel = Panel(canvas, "GamePlayPanel", true);
    gm->PlayerHSlider = UiFactory::CreateSlider(gm->GamePlayPanel, "Health", {0.f, 0.f, 200.f, 20.f}, 0.f, 700.f, 700.f);
    gm->RoboEnmyTxt = UiFactory::CreateText(gm->GamePlayPanel, "RoboCount", {0.f, 30.f, 100.f, 30.f}, "");
    gm->FlyEnmyTxt = UiFactory::CreateText(gm->GamePlayPanel, "FlyCount", {0.f, 60.f, 100.f, 30.f}, "");
    gm->TimeForGame = UiFactory::CreateText(gm->GamePlayPanel, "Timer", {0.f, 90.f, 100.f, 30.f}, "");
    gm->btnPauseO = Btn(gm->GamePlayPanel, "btnPause", "btn_pause")->gameObject();
    gm->SweatchWeaponButton = Btn(gm->GamePlayPanel, "btnWeapon", "switchWeapons")->gameObject();
    gm->FlyCarButton = Btn(gm->GamePlayPanel, "btnLand", "FlyCarToCar", false)->gameObject();

    gm->TouchControls = Obj(canvas, "TouchControls");
    gm->TransGamePlay = Obj(gm->TouchControls, "TransGamePlay", false);
    robotZones = gm->TransGamePlay->AddComponent<TouchController>();
    gm->TransGamePlay->AddComponent<TouchLayer>();
    gm->AirGamePlay = Obj(gm->TouchControls, "AirGamePlay", false);
    airZones = gm->AirGamePlay->AddComponent<TouchController>();
    gm->AirGamePlay->AddComponent<TouchLayer>();
    for (TouchController* tc : {robotZones, airZones}) {
      for (int i = 0; i < 8; ++i) {
        GameObject* z = UiFactory::CreatePanel(tc->gameObject(), "Zone" + std::to_string(i),
                                               {100.f * i, 600.f, 90.f, 90.f}, Vec4(1.f, 1.f, 1.f, 0.4f))->gameObject();
        tc->zones.push_back(z->AddComponent<TouchZone>());
      }
      // Zone 3 stands for the E key, the one that starts the change from robot to car, so tests
      // watch its key emulation.
      tc->zones[3]->key = KeyCode::E;
    }
    gm->CarCanvas = Obj(canvas, "CarCanvas", false);
    gm->CarPanel = Obj(gm->CarCanvas, "CarPanel");
    Btn(gm->CarPanel, "btnToRobot", "btnCarToTransformer");
    Btn(gm->CarPanel, "btnFly", "CarToFlyCar");

    gm->pausePanel = Panel(canvas, "PausePanel", false);
    Btn(gm->pausePanel, "btnResume", "btn_resume");
    gm->InstructionPanel = Panel(canvas, "InstructionPanel", false);
    briefing = UiFactory::CreateText(gm->InstructionPanel, "Objective", {0.f, 0.f, 300.f, 100.f}, "");
    // With 0 the whole objective can be read after one frame, with no typing to wait for.
    briefing->gameObject()->AddComponent<TypewriterText>()->lettersPerSecond = 0.f;
    Btn(gm->InstructionPanel, "btn_Done", "btn_Done");
    gm->TutorialPanel = Panel(canvas, "TutorialPanel", false);
    Btn(gm->TutorialPanel, "btnClose", "DeActiveTutorialPanel");

    gm->LevelComplete = Panel(canvas, "LevelComplete", false);
    complete = gm->LevelComplete->AddComponent<CompletePanelScript>();
    complete->TotalCoins = UiFactory::CreateText(gm->LevelComplete, "Coins", {0.f, 0.f, 100.f, 30.f}, "");
    complete->RemTime = UiFactory::CreateText(gm->LevelComplete, "Time", {0.f, 30.f, 100.f, 30.f}, "");
    complete->field = UiFactory::CreateText(gm->LevelComplete, "Score", {0.f, 60.f, 100.f, 30.f}, "");
    complete->targetScore = 500.f;
    gm->nextButton = Btn(gm->LevelComplete, "btnNext", "btn_Next")->gameObject();
    Btn(gm->LevelComplete, "btnReplay", "btn_Replay");
    gm->GameOver = Panel(canvas, "GameOver", false);
    gm->btnSkip = Btn(gm->GameOver, "btnSkip", "btn_Skip")->gameObject();
    gm->TimeUpPanel = Panel(canvas, "TimeUpPanel", false);
    gm->RateUsPanel = Panel(canvas, "RateUsPanel", false);
  }

  /// Presses a key for one frame (down in that frame, up in the next).
  void Press(KeyCode k) {
    Input::SetKey(k, true);
    Run(1);
    Input::SetKey(k, false);
    Run(1);
  }
  /// Starts the level and closes the briefing.
  void Play(const SceneSpec& spec = {}) {
    Build(spec);
    Run(1);
    gm->btn_Done();
    Run(1);
  }
  /// Robot to car through the E key and the robot-to-car rig's two events.
  void ToCar() {
    Press(KeyCode::E);
    // At 60 frames per second 75 frames are 1.25 s, enough for both events and the rest of the
    // clip.
    Run(75);  // the rig's clip lasts 1.2 s
  }
  // False for a null or destroyed object, and also when a parent is inactive, which activeSelf
  // alone would not show.
  bool Active(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
  // The mini map's target tells which object the manager treats as the player.
  GameObject* Followed() const { return gm->MiniMap->GetComponent<MiniMap>()->target(); }

  std::string dir_, oldData_;
  SceneSpec spec_;
  // The world owns the objects behind these pointers. They are valid from Build until that world
  // is replaced or destroyed.
  levelManager* lm = nullptr;
  MyGameManager* gm = nullptr;
  GameObject* robot = nullptr;
  HeroWeapon* robotWeapons = nullptr;
  HeroCamera* heroCamera = nullptr;
  FlightView* airView = nullptr;
  GameObject* carTemplate = nullptr;
  GameObject* flyTemplate = nullptr;
  GameObject* rigToCar = nullptr;
  GameObject* rigToRobot = nullptr;
  GameObject* companion = nullptr;
  TransformerToCar* toCar = nullptr;
  TransformerToCar* toRobot = nullptr;
  TouchController* robotZones = nullptr;
  TouchController* airZones = nullptr;
  CarCamera* carFollow = nullptr;
  Text* briefing = nullptr;
  CompletePanelScript* complete = nullptr;
};

}  // namespace level_test
