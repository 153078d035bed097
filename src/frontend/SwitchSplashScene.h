#pragma once
// Hands the splash over to the menu scene: at start it asks the scene loader to load "MainMenu"
// behind the loading screen. LoadScene() loads the menu at once, without the loading screen (for
// a button or an animation event of the splash).
#include "platform/core/Behaviour.h"

class SwitchSplashScene : public sf::BehaviourOf<SwitchSplashScene> {
public:
  /// The scene handed over to.
  static constexpr const char* kMenuScene = "MainMenu";

  void Start() override;
  /// Loads "MainMenu" directly (takes effect at the end of the frame).
  void LoadScene();

  static void RegisterMethods(sf::Methods<SwitchSplashScene>& m) { m.Add("LoadScene", &SwitchSplashScene::LoadScene); }
};
