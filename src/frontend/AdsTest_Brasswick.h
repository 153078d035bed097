#pragma once
// The ad trial menu: two panels standing for the main menu and a selection screen, so that the
// interstitial callers of those places can be tried without playing. Reached only with
// --scene AdsTest; the game's own flow never loads it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class AdsTest_Brasswick : public sf::BehaviourOf<AdsTest_Brasswick> {
public:
  /// Name of the trial level scene BtnGamePlay loads.
  static constexpr const char* kTrialLevelScene = "GamePlay";

  sf::Ref<sf::GameObject> MainMenuPannel;   ///< stands for the main menu (its caller's place)
  sf::Ref<sf::GameObject> selectionPannel;  ///< stands for a selection screen

  /// Main menu panel on, selection panel off.
  void BtnMainMenu();
  /// Main menu panel off, selection panel on.
  void BtnSelection();
  /// Loads the trial level scene.
  void BtnGamePlay();

  static void RegisterMethods(sf::Methods<AdsTest_Brasswick>& m);
};
