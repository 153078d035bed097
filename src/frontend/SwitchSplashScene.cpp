/*
 * Start loads the menu through the scene loader; LoadScene asks the object's own world instead.
 */
#include "frontend/SwitchSplashScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/SceneLoader.h"

void SwitchSplashScene::Start() { sf::SceneLoader::Load(kMenuScene); }

void SwitchSplashScene::LoadScene() {
  if (sf::World* w = gameObject()->world()) w->LoadScene(kMenuScene);
}
