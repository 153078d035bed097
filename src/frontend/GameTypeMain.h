#pragma once
// The game-type screen: Challenge (always open) leads to the level selection; Free mode loads the
// gameplay scene at once. The free mode is locked until one rewarded video has been watched to
// the end (FreeModeVideo 1, for good): until then its button is replaced by a video button. The
// video comes from the video-ad network's "rewardedVideo" placement, else from AppLovin's
// rewarded interstitial; with neither ready the button does nothing. The reward is code 4.
#include <string>

#include "frontend/MenuScreen.h"
#include "platform/services/VideoAdNetwork.h"

namespace sf {
class Text;
}

class GameTypeMain : public sf::BehaviourOf<GameTypeMain, MenuScreen> {
public:
  /// The screen that started last; reward code 4 pays through it.
  static inline sf::Ref<GameTypeMain> Instance;
  static constexpr int kRewardCode = 4;

  sf::Ref<sf::GameObject> GameTypePanel;       ///< this screen's panel
  sf::Ref<sf::GameObject> ItemSelectionPanel;  ///< target of Back
  sf::Ref<sf::GameObject> LeveSelectionPanel;  ///< target of Challenge
  sf::Ref<sf::GameObject> PleasewaitPanel;     ///< shown while the gameplay scene loads
  sf::Ref<sf::GameObject> btnFreeMode;         ///< starts the free mode; shown once it is open
  sf::Ref<sf::GameObject> btnFreeModeVideo;    ///< offers the video that opens it; shown while locked
  std::string FreeModeScene = "Main_Scene 1";  ///< scene loaded for the free mode
  sf::Ref<sf::Text> totalcoins;                ///< the coin balance

  void Start() override;
  void OnDestroy() override;

  void BtnBack();
  void BtnChallengeMode();
  void BtnFreeMode();
  void BtnFreeModeVideo();
  /// The video-ad network's answer to the free-mode video.
  void HandleShowResult(sf::VideoAdShowResult result);
  /// Reward code 4: the free mode opens for good.
  void FreeModeVideoSuccess();

  static void RegisterMethods(sf::Methods<GameTypeMain>& m);
};
