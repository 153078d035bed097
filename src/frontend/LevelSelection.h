#pragma once
// The level selection screen: one button per challenge level in a vertically scrolling list.
// Levels 1 to LevelUnlock are open; the first closed level offers a rewarded video that opens it
// (reward code 2) and every further level shows a lock, which flashes the "level locked" notice
// for 2 seconds when pressed. An open level's button stores its number in the profile and shows
// the wait notice; the gameplay scene is loaded from there.
//
// The lists are indexed by level number - 1 and have the same length, the number of levels of
// the gameplay scene. Every 1st, 3rd, ... 11th activation of the screen after a load of the menu
// scene activates the Interstitial object (an ad caller placed there by the scene).
#include <string>
#include <vector>

#include "frontend/MenuScreen.h"
#include "platform/core/Coroutine.h"

namespace sf {
class ScrollView;
class Text;
}  // namespace sf

class LevelSelection : public sf::BehaviourOf<LevelSelection, MenuScreen> {
public:
  /// The screen that started last; reward code 2 pays through it.
  static inline sf::Ref<LevelSelection> Instance;
  static constexpr int kRewardCode = 2;
  /// Seconds the "level locked" notice stays up.
  static constexpr float kNoticeSeconds = 2.f;
  /// Activations after which the Interstitial object is activated (later ones never).
  static constexpr int kLastAdActivation = 11;

  sf::Ref<sf::GameObject> levelSelectionPannel;  ///< this screen's panel
  sf::Ref<sf::GameObject> GameTypePannel;        ///< target of Back
  sf::Ref<sf::GameObject> pleaseWaitPannel;      ///< shown while the gameplay scene loads
  sf::Ref<sf::GameObject> MessagePannel;         ///< "level locked" notice
  std::vector<sf::Ref<sf::GameObject>> BtnLevels;  ///< button of each level
  std::vector<sf::Ref<sf::GameObject>> BtnLocked;  ///< lock over each level
  std::vector<sf::Ref<sf::GameObject>> BtnVideo;   ///< video button of each level
  std::vector<sf::Ref<sf::Text>> LevelText;        ///< description of each level
  sf::Ref<sf::Text> SelectLevelText;  ///< description of the profile's current level
  sf::Ref<sf::Text> TotalCoins;       ///< the coin balance
  sf::Ref<sf::ScrollView> myscroll;   ///< the list of level buttons
  sf::Ref<sf::GameObject> Interstitial;  ///< ad trigger activated on some activations
  std::string LevelBasedScene = "Main_Scene 1";  ///< the gameplay scene (loaded by the wait panel's bar)

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  /// An open level's button: stores `levelNum` (1-based) and shows the wait notice.
  void SelectLevelPress(int levelNum);
  void LoadingPanel();
  /// A lock: the "level locked" notice for 2 seconds.
  void btnLocked();
  /// The video button of level `Num`: asks for the video that opens it.
  void VideoWatched(int Num);
  /// Reward code 2: opens the level whose video was asked for.
  void OnSuccessWatchVideo();
  void btn_back();
  /// Moves the list by `val` of its normalized height towards the bottom / the top.
  void ScrollUpButton(float val);
  void ScrollDownButton(float val);

  /// Activations of the screen since the menu scene was loaded.
  int activations() const { return UALCounter; }
  /// Index of the level entry that carries the video button.
  int videoPosition() const { return VideoPosition; }

  static void RegisterMethods(sf::Methods<LevelSelection>& m);

private:
  sf::Co<void> wait();
  int count() const;

  int VideoPosition = 0;
  int numToUnlock = 0;
  int UALCounter = 0;
};
