/*
 * Runs each scene module's own registration function behind one call, in order: demo, splash,
 * menu, main.
 */
#include "content/GameScenes.h"

#include "content/DemoScene.h"
#include "content/MainScene.h"
#include "content/MenuScene.h"
#include "content/SplashScene.h"

namespace content {

void RegisterGameScenes() {
  RegisterDemoScene();
  RegisterSplashScene();
  RegisterMenuScene();
  RegisterMainScene();
}

}  // namespace content
