#pragma once
// Runs one level of the gameplay scene, from its start to the moment it is won or lost, and the
// switching between the robot, car and flying-car forms. There is exactly one, on the scene
// object named "GameManager".
//
// At start it reads the profile, shows the instruction panel over the intro camera, activates the
// chosen robot, sets the timer and counts the enemies. Every frame, in this order: health bar,
// the two enemy counters ("remaining/at start"), the mm:ss timer, the win test, the loss test, the
// Escape, E and T keys, and the change-event step that makes the display follow a finished form
// change. A level is won when nothing tagged "RoboEnemy" or "FlyEnemy" is left (never in the free
// mode, and never when it had no enemies at its start), lost when the timer reaches zero or the
// health falls below 1; because the timer is tested first, a frame in which both the time and the
// last enemy run out is a loss. The game-over panels say which of the two ended the level.
//
// A profile whose game mode is neither 1 (free) nor 2 (challenge), a fresh one included, plays the
// challenge mode; a challenge level the scene does not have plays level 1. Both are logged as
// errors, and the end flows then work on the level actually played.
//
// Escape (a gamepad's Start arrives as Escape) pauses and resumes while the level is being
// played, as the pause and resume buttons do. The lock-on markers of the weapon kit are hidden
// while GamePaused is set.
//
// The level run record (the class-wide fields below) is what the player, enemy and effect
// behaviours read and write directly; each level start resets it. It outlives the scene, so
// nothing may rely on it between a scene load and the next level start.
//
// Button handlers and animation events call the registered operations (RegisterMethods).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/services/VideoAdNetwork.h"

namespace sf {
class AudioSource;
class GameObject;
class Slider;
class Text;
}  // namespace sf

class MyGameManager : public sf::BehaviourOf<MyGameManager> {
public:
  // --- level run record (class-wide; reset by every level start) ---
  /// The manager of the running level; none before the first level start and after its scene.
  static inline sf::Ref<MyGameManager> Instance;
  /// Current form: 1 robot, 2 road car, 3 flying car (0 before the first level start).
  static inline int CurPlayerType = 0;
  /// Kind of the last form change: 1 robot to car, 2 car to flying car, 3 flying car to car,
  /// 4 car to robot. Consumed by the change-event step.
  static inline int LastType = 0;
  /// A form change has finished and the display must follow it.
  static inline bool ChangeEventCall = false;
  /// True while the pause panel is up and from the start of an end flow on.
  static inline bool GamePaused = false;
  /// The level has been won or lost: the timer and the end tests are off from then on.
  static inline bool GameEnd = false;
  /// The player's health, shared by every form; 700 at each level start.
  static inline int PlayerHealth = 700;
  /// Copy of the remote switch "BannerView", read when the manager is activated.
  static inline bool BannerView = false;

  static constexpr int kStartHealth = 700;
  static constexpr float kFreeModeSeconds = 240.f;
  static constexpr int kLevelReward = 500;           ///< coins paid by a completed level
  static constexpr float kCarDropHeight = 4.f;       ///< units above the animated car
  static constexpr float kFlyCarHeight = 10.f;       ///< units above the car
  static constexpr float kRobotOffsetZ = -4.f;       ///< world z from the car to the robot rig
  static constexpr float kTutorialDelay = 3.5f;      ///< seconds after the first flight
  static constexpr float kOldCarLifetime = 5.f;      ///< seconds a replaced car or flying car stays
  static constexpr float kCarBeforeFlightLifetime = 10.f;  ///< seconds the car left for flight stays
  static constexpr const char* kTimeRanOut = "Time ran out.";               ///< loss by the timer
  static constexpr const char* kRobotDestroyed = "Your robot was destroyed.";  ///< loss by health
  static constexpr const char* kGameplayScene = "Main_Scene 1";
  static constexpr const char* kMenuScene = "MainMenu";

  // --- sounds (set in the scene) ---
  /// Clips PlaySound plays; index 0 is the transformation sound.
  std::vector<std::shared_ptr<const sf::AudioClip>> BtnClickClip;
  /// The level's music.
  std::shared_ptr<const sf::AudioClip> GPSound;

  // --- panels and buttons (set in the scene) ---
  sf::Ref<sf::GameObject> LevelComplete, GameOver, TimeUpPanel;  ///< the end panels
  /// The lines of the game-over and time-up panels that say what ended the level; optional.
  sf::Ref<sf::Text> GameOverReason, TimeUpReason;
  sf::Ref<sf::GameObject> nextButton;     ///< Next on the level-complete panel
  sf::Ref<sf::GameObject> btnSkip;        ///< the skip-video button on the game-over panel
  sf::Ref<sf::GameObject> RateUsPanel;
  sf::Ref<sf::GameObject> pausePanel;
  sf::Ref<sf::GameObject> GamePlayPanel;  ///< the heads-up display
  sf::Ref<sf::GameObject> CarPanel;       ///< the car's on-screen controls
  /// The on-screen controls of the robot and flying-car forms.
  sf::Ref<sf::GameObject> TouchControls;
  sf::Ref<sf::GameObject> FreeModeLevel;  ///< content of the free mode only
  sf::Ref<sf::GameObject> InstructionPanel;
  sf::Ref<sf::GameObject> TutorialPanel;  ///< the flying-car tutorial
  sf::Ref<sf::GameObject> Env;            ///< the level's environment, activated with the manager

  // --- level tuning (set in the scene) ---
  int totalLevels = 0;                         ///< levels of the challenge mode
  std::vector<std::string> LevelObjectiveText; ///< per level (index = level - 1)
  std::vector<float> TimeForEachLevel;         ///< seconds per level (index = level - 1)
  /// Seconds left on the level timer. The scene value counts only when the game mode is
  /// neither 1 (free) nor 2 (challenge).
  float myTime = 0.f;

  // --- display (set in the scene) ---
  sf::Ref<sf::Slider> PlayerHSlider;  ///< health bar, 0..700
  sf::Ref<sf::Text> RoboEnmyTxt, FlyEnmyTxt, TimeForGame;

  // --- player rigs, index = chosen player - 1 (set in the scene) ---
  std::vector<sf::Ref<sf::GameObject>> TrasformerPlayers;   ///< the playable robots
  std::vector<sf::Ref<sf::GameObject>> CarPlayers;          ///< car templates
  std::vector<sf::Ref<sf::GameObject>> RotatingTransformer; ///< robot-to-car rigs
  std::vector<sf::Ref<sf::GameObject>> RoboRotater;         ///< their companion objects
  std::vector<sf::Ref<sf::GameObject>> RotatingCars;        ///< car-to-robot rigs
  std::vector<sf::Ref<sf::GameObject>> FlyingCars;          ///< flying-car templates
  sf::Ref<sf::GameObject> CarRunning;  ///< the car in play (made during the run)
  sf::Ref<sf::GameObject> CarFlying;   ///< the flying car in play (made during the run)

  // --- cameras, control layers, buttons, minimap (set in the scene) ---
  sf::Ref<sf::GameObject> CarCamera, TransformerCamera, AirCamera, MainCamera, AnimatedCamera;
  sf::Ref<sf::GameObject> CarCanvas;      ///< the car's control layer
  sf::Ref<sf::GameObject> TransGamePlay;  ///< the robot's control layer (touch zones by index)
  sf::Ref<sf::GameObject> AirGamePlay;    ///< the flying car's control layer
  sf::Ref<sf::GameObject> FlyCarButton;         ///< back-to-car button of the flying car
  sf::Ref<sf::GameObject> SweatchWeaponButton;  ///< the weapon-switch button
  sf::Ref<sf::GameObject> btnPauseO;            ///< the pause button
  sf::Ref<sf::GameObject> MiniMap;              ///< the minimap; it follows the form in play

  // --- engine moments ---
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // --- buttons and events: run ---
  void btn_pause();
  void btn_resume();
  void btn_Done();
  void ActiveTutorialPanel();
  void DeActiveTutorialPanel();
  void PlaySound(int Index);
  void GameOverFunc();
  void levelComplete();
  /// The window lost (false) or got back (true) the focus: losing it while the level is being
  /// played pauses exactly as the pause button does.
  void OnApplicationFocus(bool hasFocus) override;

  // --- form switching ---
  void btnCarToTransformer();
  void CarToFlyCar();
  void FlyCarToCar();
  void switchWeapons();

  // --- end panels ---
  void btn_Next();
  void btn_Replay();
  void btn_MainMenu();
  void btn_Rate();
  void btnRateLatter();
  void btn_Skip();
  void HandleShowResult(sf::VideoAdShowResult result);
  void SuccessSkipVideo();

  // --- timed sequences of the end flows ---
  sf::Co<void> waitlevelComplete();
  sf::Co<void> waitGameOver();

  /// Raises LevelUnlock by one when `level` is the highest open one and not the last (saved).
  static void ApplyUnlockRule(int level, int totalLevels);

  /// The game mode a level start plays for the profile's `stored` one: 1 (free) or 2 (challenge);
  /// any other value plays the challenge mode.
  static int PlayedGameMode(int stored);
  /// The challenge level played for the profile's `stored` one when the scene has `levelCount`
  /// levels: a level outside 1..levelCount plays level 1 (a scene without levels keeps `stored`).
  static int PlayedLevel(int stored, int levelCount);

  // --- read-outs (tests, the dump) ---
  int chosenPlayer() const { return curPlayer; }
  int mode() const { return gameMode; }
  /// The level this run plays (the profile's Level, or level 1 when the scene has no such level).
  int playedLevel() const { return playedLevel_; }
  int enemyRoboAtStart() const { return EnemyRobo; }
  int enemyFlyAtStart() const { return EnemyFly; }
  const sf::Vec3& offSet() const { return OffSet; }
  /// True once the intro has been closed (btn_Done ran).
  bool introDone() const { return introDone_; }

  static void RegisterMethods(sf::Methods<MyGameManager>& m);

private:
  // The robot start of a form change (key E, the transform zone).
  void RobotToCarStart();
  void KeyShortcuts();
  void PauseKey();
  void ChangeEventStep();
  void ShowEndPanel(sf::GameObject* panel);
  void SetCarCameraFollow(bool on);
  void SetAirCameraTarget(sf::GameObject* target);
  void SetMiniMapTarget(sf::GameObject* target);
  void EnableRobotControls(sf::GameObject* robot);
  sf::GameObject* Rig(const std::vector<sf::Ref<sf::GameObject>>& list, const char* what) const;
  sf::GameObject* PlayableRobot() const { return Rig(TrasformerPlayers, "TrasformerPlayers"); }
  void UpdateTimer();

  int curPlayer = 0;  ///< the chosen player, 1-based (profile Itemselected)
  int gameMode = 0;   ///< the mode played: 1 free, 2 challenge (profile GameMode, see PlayedGameMode)
  int playedLevel_ = 0;  ///< the level played, 1-based (profile Level, see PlayedLevel)
  int EnemyRobo = 0, EnemyFly = 0;    ///< enemies at the level start
  int TEnemyRobo = 0, TEnemyFly = 0;  ///< enemies now
  std::string Minuts, Seconds;        ///< the last timer parts
  sf::Ref<sf::AudioSource> srcBtnClick;
  sf::Vec3 OffSet{0.f};               ///< last placement of a car-to-robot rig
  bool introDone_ = false;
  bool leaving_ = false;  ///< a scene load away from the level has been asked for
};
