#include "content/GameScenes.h"

#include "content/DemoScene.h"

namespace content {

void RegisterGameScenes() {
  RegisterDemoScene();
}

}  // namespace content
