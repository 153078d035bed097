#pragma once
// The ad trial level: a running-level panel and the pause, game-over and level-complete panels
// that the interstitial callers of those places sit on. Reached only with --scene GamePlay (or
// from the trial menu).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class GamePlayTest_Brasswick : public sf::BehaviourOf<GamePlayTest_Brasswick> {
public:
  /// Build index of the menu scene btnBackMainMenu loads.
  static constexpr int kMenuSceneIndex = 1;

  sf::Ref<sf::GameObject> gameOn;             ///< the panel of a running level
  sf::Ref<sf::GameObject> pasuePannel;        ///< pause
  sf::Ref<sf::GameObject> gameOverPannel;     ///< game over
  sf::Ref<sf::GameObject> gameSuccessPannel;  ///< level complete
  sf::Ref<sf::GameObject> lodingPannel;       ///< a loading panel this behaviour leaves alone

  void btnPause();         ///< pause on, running level off
  void btnGameOver();      ///< game over on, running level off
  void btnGameSuccess();   ///< level complete on, running level off
  void btnBack();          ///< the three end/pause panels off, running level on
  void btnBackMainMenu();  ///< the three panels off, then the menu scene

  static void RegisterMethods(sf::Methods<GamePlayTest_Brasswick>& m);

private:
  void HideEndPanels();
};
