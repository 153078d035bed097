#include "level/MyGameManager.h"

#include <cstdio>

#include "ads/AdMob_VNX.h"
#include "level/TimerFormat.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchController.h"
#include "platform/kits/CarCamera.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/MiniMap.h"
#include "platform/kits/SceneLoader.h"
#include "platform/kits/SoundManager.h"
#include "platform/kits/TypewriterText.h"
#include "platform/kits/WeaponController.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/net/OpenAddress.h"
#include "platform/services/Analytics.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/RemoteSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/HeroCamera.h"
#include "player/HeroWeapon.h"
#include "profile/Preferences.h"

using namespace sf;

namespace {

void SetActive(const Ref<GameObject>& obj, bool active) {
  if (obj) obj->SetActive(active);
}

std::string VecText(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void MyGameManager::RegisterMethods(Methods<MyGameManager>& m) {
  m.Add("btn_pause", &MyGameManager::btn_pause);
  m.Add("btn_resume", &MyGameManager::btn_resume);
  m.Add("btn_Done", &MyGameManager::btn_Done);
  m.Add("ActiveTutorialPanel", &MyGameManager::ActiveTutorialPanel);
  m.Add("DeActiveTutorialPanel", &MyGameManager::DeActiveTutorialPanel);
  m.Add("PlaySound", &MyGameManager::PlaySound);
  m.Add("GameOverFunc", &MyGameManager::GameOverFunc);
  m.Add("levelComplete", &MyGameManager::levelComplete);
  m.Add("OnApplicationFocus", &MyGameManager::OnApplicationFocus);
  m.Add("btnCarToTransformer", &MyGameManager::btnCarToTransformer);
  m.Add("CarToFlyCar", &MyGameManager::CarToFlyCar);
  m.Add("FlyCarToCar", &MyGameManager::FlyCarToCar);
  m.Add("switchWeapons", &MyGameManager::switchWeapons);
  m.Add("btn_Next", &MyGameManager::btn_Next);
  m.Add("btn_Replay", &MyGameManager::btn_Replay);
  m.Add("btn_MainMenu", &MyGameManager::btn_MainMenu);
  m.Add("btn_Rate", &MyGameManager::btn_Rate);
  m.Add("btnRateLatter", &MyGameManager::btnRateLatter);
  m.Add("btn_Skip", &MyGameManager::btn_Skip);
  m.Add("HandleShowResult", &MyGameManager::HandleShowResult);
  m.Add("SuccessSkipVideo", &MyGameManager::SuccessSkipVideo);
}

// ------------------------------------------------------------------------------ level start

void MyGameManager::OnEnable() {
  SetActive(Env, true);
  BannerView = RemoteSettings::GetBool("BannerView", false);
  if (BannerView) AdMob_VNX::RequestBanner();
}

int MyGameManager::PlayedGameMode(int stored) { return stored == 1 || stored == 2 ? stored : 2; }

int MyGameManager::PlayedLevel(int stored, int levelCount) {
  if (levelCount < 1 || (stored >= 1 && stored <= levelCount)) return stored;
  return 1;
}

void MyGameManager::Start() {
  Preferences* profile = Preferences::Instance();

  // A fresh profile has no mode yet (0); left alone it would start a level without its content
  // and so without enemies, which the win test would call won at once.
  gameMode = PlayedGameMode(profile->GameMode());
  if (gameMode != profile->GameMode())
    Debug::LogError("MyGameManager: game mode " + std::to_string(profile->GameMode()) +
                    " is neither 1 (free) nor 2 (challenge); playing the challenge mode. Choose a game mode in the menu first.");
  playedLevel_ = profile->Level();
  if (gameMode == 2) {
    playedLevel_ = PlayedLevel(profile->Level(), static_cast<int>(TimeForEachLevel.size()));
    if (playedLevel_ != profile->Level())
      Debug::LogError("MyGameManager: level " + std::to_string(profile->Level()) + " is not one of this scene's levels (1 to " +
                      std::to_string(TimeForEachLevel.size()) + "); playing level 1.");
  }

  Instance = this;
  // Pausing and the end flows hide the weapon kit's lock-on markers of this level.
  WeaponLauncher::hideMarkers = [] { return MyGameManager::Instance && MyGameManager::GamePaused; };
  if (InstructionPanel) {
    // The briefing types the objective of the level about to be played. The free mode is no
    // level of the list: its briefing keeps the text the scene gave it.
    auto* typewriter = InstructionPanel->GetComponentInChildren<TypewriterText>(true);
    if (typewriter && gameMode == 2) {
      if (playedLevel_ >= 1 && playedLevel_ <= static_cast<int>(LevelObjectiveText.size()))
        typewriter->SetText(LevelObjectiveText[playedLevel_ - 1]);
    }
    InstructionPanel->SetActive(true);
  }
  if (GPSound) SoundManager::PlayMusic(GPSound);

  srcBtnClick = gameObject()->GetComponent<AudioSource>();

  GamePaused = false;
  GameEnd = false;
  LastType = 1;
  ChangeEventCall = false;

  curPlayer = profile->Itemselected();
  if (curPlayer < 1 || curPlayer > static_cast<int>(TrasformerPlayers.size())) {
    Debug::LogError("MyGameManager: the chosen player " + std::to_string(curPlayer) + " has no rig in this scene (rigs 1 to " +
                    std::to_string(TrasformerPlayers.size()) + "); playing rig 1. Choose a player in the menu first.");
    curPlayer = 1;
  }
  CurPlayerType = 1;

  Time::setTimeScale(1.f);
  AudioListener::setPause(false);

  PlayerHealth = kStartHealth;

  TouchLayer::PlayerState = 1;
  // Flags left raised by the previous level run must not reach this one's controls.
  TouchLayer::ChangeOccour = false;
  TouchLayer::ChangeOccour2 = false;

  if (gameMode == 2) {
    if (playedLevel_ >= 1 && playedLevel_ <= static_cast<int>(TimeForEachLevel.size())) {
      myTime = TimeForEachLevel[playedLevel_ - 1];
    } else {
      Debug::LogError("MyGameManager: level " + std::to_string(playedLevel_) + " has no time limit in this scene (levels 1 to " +
                      std::to_string(TimeForEachLevel.size()) + "); the scene's timer value is used.");
    }
  } else {
    SetActive(FreeModeLevel, true);
    myTime = kFreeModeSeconds;
  }

  if (GameObject* robot = PlayableRobot()) {
    robot->SetActive(true);
    SetMiniMapTarget(robot);
  }

  World* w = World::Current();
  EnemyRobo = w ? w->CountWithTag("RoboEnemy") : 0;
  EnemyFly = w ? w->CountWithTag("FlyEnemy") : 0;
  if (gameMode == 2 && EnemyRobo + EnemyFly < 1)
    Debug::LogError("MyGameManager: level " + std::to_string(playedLevel_) +
                    " starts without enemies; it cannot be won, only played until its timer runs out. Its content "
                    "must hold objects tagged \"RoboEnemy\" or \"FlyEnemy\".");
}

// ------------------------------------------------------------------------------ every frame

void MyGameManager::Update() {
  if (PlayerHSlider) PlayerHSlider->setValue(static_cast<float>(PlayerHealth));

  World* w = World::Current();
  TEnemyRobo = w ? w->CountWithTag("RoboEnemy") : 0;
  TEnemyFly = w ? w->CountWithTag("FlyEnemy") : 0;
  if (RoboEnmyTxt) RoboEnmyTxt->text = std::to_string(TEnemyRobo) + "/" + std::to_string(EnemyRobo);
  if (FlyEnmyTxt) FlyEnmyTxt->text = std::to_string(TEnemyFly) + "/" + std::to_string(EnemyFly);

  if (!GameEnd) UpdateTimer();

  // A level that had nothing to destroy at its start has not been cleared by the player.
  if (TEnemyRobo + TEnemyFly < 1 && EnemyRobo + EnemyFly > 0 && !GameEnd && gameMode != 1) {
    GameEnd = true;
    levelComplete();
  }
  if (PlayerHealth < 1 && !GameEnd) {
    GameEnd = true;
    GameOverFunc();
  }

  PauseKey();
  KeyShortcuts();
  ChangeEventStep();
}

void MyGameManager::UpdateTimer() {
  myTime -= Time::deltaTime();
  const TimerFormat::Parts parts = TimerFormat::Split(myTime);
  Minuts = parts.minutes;
  Seconds = parts.seconds;
  if (myTime <= 0.f) {
    GameEnd = true;
    GameOverFunc();
    return;
  }
  if (TimeForGame) TimeForGame->text = Minuts + ":" + Seconds;
}

void MyGameManager::KeyShortcuts() {
  // The shortcuts act only while the level is being played: not under the briefing, the pause
  // or tutorial panel, nor once the level has ended (their touch zones are hidden then too).
  if (!introDone_ || GamePaused || GameEnd || Time::timeScale() <= 0.f) return;
  if (Input::GetKeyDown(KeyCode::E) && CurPlayerType == 1) RobotToCarStart();
  if (Input::GetKeyDown(KeyCode::T) && CurPlayerType == 3) FlyCarToCar();
}

void MyGameManager::PauseKey() {
  // Escape works like the pause and resume buttons, and only while the level is being played:
  // not under the briefing or the tutorial, nor once the level has ended (its end flow keeps
  // GamePaused set).
  if (!Input::GetKeyDown(KeyCode::Escape) || !introDone_ || GameEnd) return;
  if (GamePaused) {
    // A screen opened from the pause panel (settings) lies over it: the level stays paused until
    // the player is back on the pause panel.
    if (pausePanel && !pausePanel->activeSelf()) return;
    btn_resume();
    return;
  }
  const bool tutorialUp = TutorialPanel && TutorialPanel->activeSelf();
  if (!tutorialUp && Time::timeScale() > 0.f) btn_pause();
}

void MyGameManager::ChangeEventStep() {
  if (!ChangeEventCall || GameEnd) return;
  Debug::Log("Change Event " + std::to_string(LastType));
  SetActive(GamePlayPanel, true);
  switch (LastType) {
    case 1: {  // now the car
      if (auto* tc = TransGamePlay ? TransGamePlay->GetComponent<TouchController>() : nullptr) {
        tc->HideAll();
        tc->ShowZone(0);
      }
      SetActive(TransGamePlay, false);
      SetActive(TransformerCamera, false);
      SetActive(CarCanvas, true);
      SetActive(btnPauseO, true);
      SetMiniMapTarget(CarRunning.get());
      SetActive(SweatchWeaponButton, false);
      SetActive(CarCamera, true);
      break;
    }
    case 2:  // now the flying car
      SetActive(CarCamera, false);
      SetActive(CarCanvas, false);
      SetActive(AirCamera, true);
      SetActive(AirGamePlay, true);
      SetActive(btnPauseO, true);
      SetMiniMapTarget(CarFlying.get());
      break;
    case 3:  // the car again
      SetActive(CarCamera, true);
      SetActive(CarCanvas, true);
      SetMiniMapTarget(CarRunning.get());
      SetActive(AirCamera, false);
      SetActive(AirGamePlay, false);
      SetActive(FlyCarButton, false);
      SetActive(btnPauseO, true);
      SetActive(SweatchWeaponButton, false);
      break;
    case 4: {  // the robot again
      SetActive(TransGamePlay, true);
      if (auto* tc = TransGamePlay ? TransGamePlay->GetComponent<TouchController>() : nullptr) {
        tc->ShowZone(0);
        tc->ShowZone(5);
        tc->ShowZone(6);
        tc->ShowZone(7);
      }
      Debug::Log("Robot controls shown again");
      SetActive(TransformerCamera, true);
      SetActive(CarCamera, false);
      SetActive(CarCanvas, false);
      SetActive(btnPauseO, true);
      SetMiniMapTarget(PlayableRobot());
      SetActive(SweatchWeaponButton, true);
      break;
    }
    default:
      break;
  }
  ChangeEventCall = false;
}

// ------------------------------------------------------------------------------ pause, intro, tutorial

void MyGameManager::btn_pause() {
  GamePaused = true;
  SoundManager::PauseAllMusic();
  if (CurPlayerType == 2) {
    SetCarCameraFollow(false);
    SetActive(CarCamera, false);
    SetActive(TransformerCamera, true);
  }
  Time::setTimeScale(0.f);
  SetActive(pausePanel, true);
  SetActive(GamePlayPanel, false);
  SetActive(CarPanel, false);
  SetActive(TouchControls, false);
}

void MyGameManager::btn_resume() {
  GamePaused = false;
  SoundManager::ResumeAllMusic();
  Time::setTimeScale(1.f);
  // Both control layers come back whichever form was paused: the car's panel lies under the car
  // canvas and the robot's and flying car's controls under the touch layer, and the form changes
  // switch those; a layer left off here would hide the next form's controls for the rest of
  // the level.
  if (CurPlayerType == 2) {
    SetActive(TransformerCamera, false);
    SetActive(pausePanel, false);
    SetActive(GamePlayPanel, true);
    SetActive(CarCamera, true);
    SetCarCameraFollow(true);
    SetActive(CarPanel, true);
    SetActive(TouchControls, true);
  } else {
    SetActive(pausePanel, false);
    SetActive(GamePlayPanel, true);
    SetActive(TouchControls, true);
    SetActive(CarPanel, true);
    Debug::Log("Resume Else");
  }
}

void MyGameManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) return;
  const bool tutorialUp = TutorialPanel && TutorialPanel->activeSelf();
  if (!introDone_ || GamePaused || GameEnd || tutorialUp || Time::timeScale() <= 0.f) return;
  btn_pause();
}

void MyGameManager::btn_Done() {
  // The briefing's button and the end of the intro animation both close the intro; whichever
  // comes second must not switch the robot's camera and controls back on in another form.
  if (introDone_) return;
  introDone_ = true;
  SetActive(InstructionPanel, false);
  SetActive(TransGamePlay, true);
  SetActive(TransformerCamera, true);
  SetActive(AnimatedCamera, false);
  EnableRobotControls(PlayableRobot());
}

void MyGameManager::ActiveTutorialPanel() {
  // A level that ended in the meantime keeps its end panel; the tutorial waits for a later flight.
  if (GameEnd) return;
  PreferencesStore::Shared().SetInt("TutOnce", 1);
  SetActive(GamePlayPanel, false);
  SetActive(TouchControls, false);
  SetActive(TutorialPanel, true);
  Time::setTimeScale(0.f);
  CancelInvoke("ActiveTutorialPanel");
}

void MyGameManager::DeActiveTutorialPanel() {
  SetActive(TutorialPanel, false);
  SetActive(GamePlayPanel, true);
  SetActive(TouchControls, true);
  Time::setTimeScale(1.f);
}

void MyGameManager::PlaySound(int Index) {
  if (!srcBtnClick) return;
  if (Index < 0 || Index >= static_cast<int>(BtnClickClip.size()) || !BtnClickClip[Index]) {
    Debug::LogWarning("MyGameManager: no interface sound " + std::to_string(Index) + " is set in the scene.");
    return;
  }
  srcBtnClick->clip = BtnClickClip[Index];
  srcBtnClick->Play();
}

// ------------------------------------------------------------------------------ form switching

GameObject* MyGameManager::Rig(const std::vector<Ref<GameObject>>& list, const char* what) const {
  const int i = curPlayer - 1;
  if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
    Debug::LogError(std::string("MyGameManager: ") + what + " has no entry for player " + std::to_string(curPlayer) +
                    "; the scene must give every player rig one.");
    return nullptr;
  }
  return list[i].get();
}

void MyGameManager::RobotToCarStart() {
  // Players without a transformation rig (the creature rigs) keep their one form.
  const size_t i = static_cast<size_t>(curPlayer - 1);
  if (i >= RotatingTransformer.size() || !RotatingTransformer[i]) return;
  GameObject* robot = PlayableRobot();
  GameObject* rig = Rig(RotatingTransformer, "RotatingTransformer");
  // A change already under way has put the robot away; a second press must not restart it.
  if (!robot || !rig || !robot->activeSelf()) return;

  PlaySound(0);
  TouchLayer::ChangeOccour2 = true;
  if (auto* tc = TransGamePlay ? TransGamePlay->GetComponent<TouchController>() : nullptr) tc->HideAll();

  const Vec3 pos = robot->transform()->position();
  rig->transform()->setPosition(pos);
  Debug::Log("The Current Position Of Transformer Player is" + VecText(pos));
  rig->transform()->setRotation(robot->transform()->rotation());

  rig->SetActive(true);
  if (GameObject* companion = Rig(RoboRotater, "RoboRotater")) companion->SetActive(true);
  robot->SetActive(false);
  LastType = 1;
}

void MyGameManager::btnCarToTransformer() {
  GameObject* rig = Rig(RotatingCars, "RotatingCars");
  if (!CarRunning || !rig) {
    Debug::LogWarning("MyGameManager: there is no car in play to turn back into the robot.");
    return;
  }
  PlaySound(0);
  SetActive(CarCanvas, false);

  const Vec3 carPos = CarRunning->transform()->position();
  OffSet = carPos + Vec3(0.f, 0.f, kRobotOffsetZ);
  rig->transform()->setPosition(OffSet);
  Debug::Log("The Position Of Shark Isssss" + VecText(carPos));

  rig->transform()->setRotation(CarRunning->transform()->rotation());
  rig->SetActive(true);
  CarRunning->SetActive(false);
  Destroy(CarRunning.get(), kOldCarLifetime);
  LastType = 4;
}

void MyGameManager::CarToFlyCar() {
  GameObject* flyTemplate = Rig(FlyingCars, "FlyingCars");
  if (!CarRunning || !flyTemplate) {
    Debug::LogWarning("MyGameManager: there is no car in play to take off from.");
    return;
  }
  SetActive(TransGamePlay, false);
  SetActive(CarCanvas, false);

  const Vec3 p = CarRunning->transform()->position() + Vec3(0.f, kFlyCarHeight, 0.f);
  const Quat carRotation = CarRunning->transform()->rotation();
  flyTemplate->transform()->setPosition(p);
  flyTemplate->transform()->setRotation(carRotation);

  CurPlayerType = 3;
  SetActive(FlyCarButton, true);
  TouchLayer::PlayerState = 3;
  TouchLayer::ChangeOccour = true;
  LastType = 2;
  ChangeEventCall = true;

  CarRunning->SetActive(false);
  Destroy(CarRunning.get(), kCarBeforeFlightLifetime);

  CarFlying = Instantiate(flyTemplate, p, carRotation);
  SetAirCameraTarget(CarFlying.get());
  SetActive(MainCamera, false);

  if (PreferencesStore::Shared().GetInt("TutOnce", 0) == 0) Invoke("ActiveTutorialPanel", kTutorialDelay);
}

void MyGameManager::FlyCarToCar() {
  GameObject* carTemplate = Rig(CarPlayers, "CarPlayers");
  // The "FlyCar" trigger and the T key may both fire in one frame; only a flying car lands.
  if (!CarFlying || !carTemplate || CurPlayerType != 3) return;

  CarRunning = Instantiate(carTemplate, CarFlying->transform()->position(), math::Identity());
  CurPlayerType = 2;
  LastType = 3;
  TouchLayer::PlayerState = 2;
  TouchLayer::ChangeOccour = true;
  ChangeEventCall = true;

  CarFlying->SetActive(false);
  Destroy(CarFlying.get(), kOldCarLifetime);
}

void MyGameManager::switchWeapons() {
  int* current = nullptr;
  if (CurPlayerType == 1) {
    if (GameObject* robot = PlayableRobot())
      if (auto* weapons = robot->GetComponent<HeroWeapon>()) current = &weapons->CurrentWeapon;
  } else if (CurPlayerType == 3) {
    if (CarFlying)
      if (auto* weapons = CarFlying->GetComponentInChildren<WeaponController>(true)) current = &weapons->CurrentWeapon;
  }
  if (current) *current = *current != 1 ? 1 : 0;
}

// ------------------------------------------------------------------------------ end flows

void MyGameManager::GameOverFunc() {
  GamePaused = true;
  StartCoroutine(waitGameOver());
}

void MyGameManager::levelComplete() {
  GamePaused = true;
  StartCoroutine(waitlevelComplete());
}

void MyGameManager::ApplyUnlockRule(int level, int levels) {
  Preferences* p = Preferences::Instance();
  if (level == p->LevelUnlock() && p->LevelUnlock() < levels) p->SetLevelUnlock(p->LevelUnlock() + 1);
}

void MyGameManager::ShowEndPanel(GameObject* panel) {
  if (panel) panel->SetActive(true);
  SetActive(GamePlayPanel, false);
  SetActive(CarPanel, false);
  SetActive(TouchControls, false);
}

Co<void> MyGameManager::waitlevelComplete() {
  Preferences* p = Preferences::Instance();
  p->SetCoins(p->Coins() + kLevelReward);
  co_await WaitForSeconds(2.5f);
  ApplyUnlockRule(playedLevel_, totalLevels);
  if (CurPlayerType == 2) {
    SetActive(CarCamera, false);
    SetActive(TransformerCamera, true);
  }
  Time::setTimeScale(0.f);
  AudioListener::setPause(true);
  ShowEndPanel(LevelComplete.get());
  if (playedLevel_ >= totalLevels) SetActive(nextButton, false);
  Analytics::LogEvent("Level_comp", {{"LevelNo", playedLevel_}, {"TotalCoins", p->Coins()}, {"Selected_Player", p->Itemselected()}});
}

Co<void> MyGameManager::waitGameOver() {
  Preferences* p = Preferences::Instance();
  AudioListener::setPause(true);
  // The timer stops with the level's end, so it still tells a loss by time from one by health.
  const char* reason = myTime <= 0.f ? kTimeRanOut : kRobotDestroyed;
  co_await WaitForSeconds(1.f);
  if (CurPlayerType == 2) {
    SetActive(CarCamera, false);
    SetActive(TransformerCamera, true);
  }
  Time::setTimeScale(0.f);
  SetActive(GamePlayPanel, false);
  SetActive(CarPanel, false);
  SetActive(TouchControls, false);
  SetActive(gameMode == 1 ? TimeUpPanel : GameOver, true);
  if (const Ref<Text>& line = gameMode == 1 ? TimeUpReason : GameOverReason) line->text = reason;
  if (playedLevel_ >= totalLevels) SetActive(btnSkip, false);
  Analytics::LogEvent("Level_Failed", {{"LevelNo", playedLevel_},
                                       {"TotalCoins", p->Coins()},
                                       {"Time", myTime},
                                       {"PlayerHealth", PlayerHealth}});
}

void MyGameManager::btn_Next() {
  if (leaving_) return;  // a second press while the next level loads must not skip one more
  leaving_ = true;
  Preferences::Instance()->SetLevel(playedLevel_ + 1);
  SceneLoader::Load(kGameplayScene);
}

void MyGameManager::btn_Replay() {
  if (leaving_) return;
  leaving_ = true;
  SceneLoader::Load(kGameplayScene);
}

void MyGameManager::btn_MainMenu() {
  if (leaving_) return;
  leaving_ = true;
  AdMob_VNX::DestroyBanner();
  // The menus run on a live clock and with sound; the pause and end panels left both stopped.
  Time::setTimeScale(1.f);
  AudioListener::setPause(false);
  SceneLoader::Load(kMenuScene);
}

void MyGameManager::btn_Rate() {
  SetActive(RateUsPanel, false);
  SetActive(LevelComplete, true);
  const DeploymentSettings& d = DeploymentSettings::Current();
  const std::string page = d.StorePageOf(d.packageId);
  if (page.empty()) {
    Debug::LogWarning("Rate: the deployment settings name no store page (storeAppDetailsUrl, packageId); nothing opened.");
    return;
  }
  OpenAddress::Open(page);
}

void MyGameManager::btnRateLatter() {
  SetActive(RateUsPanel, false);
  SetActive(LevelComplete, true);
}

void MyGameManager::btn_Skip() {
  if (!VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement)) return;
  // The network may report from its own thread: only a plain id crosses it, and the result is
  // handled on the main thread by the manager that asked, if it is still the running one.
  const uint64_t id = instanceId();
  VideoAdShowOptions options;
  options.resultCallback = [id](VideoAdShowResult result) {
    MainThreadQueue::Post([id, result] {
      if (MyGameManager* m = Instance.get(); m && m->instanceId() == id) m->HandleShowResult(result);
    });
  };
  VideoAdNetwork::Show(VideoAdNetwork::kRewardedPlacement, std::move(options));
}

void MyGameManager::HandleShowResult(VideoAdShowResult result) {
  switch (result) {
    case VideoAdShowResult::Failed:
      Debug::LogError("The ad failed to be shown.");
      break;
    case VideoAdShowResult::Skipped:
      Debug::Log("The ad was skipped before reaching the end.");
      break;
    case VideoAdShowResult::Finished:
      Debug::Log("The ad was successfully shown.");
      SuccessSkipVideo();
      break;
  }
}

void MyGameManager::SuccessSkipVideo() {
  if (leaving_) return;
  leaving_ = true;
  ApplyUnlockRule(playedLevel_, totalLevels);
  Preferences::Instance()->SetLevel(playedLevel_ + 1);
  if (World* w = World::Current()) w->LoadScene(w->activeSceneBuildIndex());
}

// ------------------------------------------------------------------------------ kits

void MyGameManager::SetMiniMapTarget(GameObject* target) {
  if (!MiniMap) return;
  if (auto* map = MiniMap->GetComponent<sf::MiniMap>()) map->SetTarget(target);
}

void MyGameManager::SetCarCameraFollow(bool on) {
  if (!CarCamera) return;
  if (auto* chase = CarCamera->GetComponent<sf::CarCamera>()) chase->setEnabled(on);
}

void MyGameManager::SetAirCameraTarget(GameObject* target) {
  if (!AirCamera) return;
  if (auto* view = AirCamera->GetComponent<FlightView>()) view->SetTarget(target);
}

void MyGameManager::EnableRobotControls(GameObject* robot) {
  if (!robot) return;
  if (auto* camera = robot->GetComponent<HeroCamera>()) camera->setEnabled(true);
  if (auto* weapons = robot->GetComponent<HeroWeapon>()) weapons->setEnabled(true);
}
