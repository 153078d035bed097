#include "content/GameScenes.h"

#include "content/DemoScene.h"
#include "content/MainScene.h"
#include "content/MenuStandIn.h"

namespace content {

void RegisterGameScenes() {
  RegisterDemoScene();
  RegisterMenuStandIn();
  RegisterMainScene();
}

}  // namespace content
