/*
 * Uses the image's own fillAmount as the progress counter and asks for the scene once it is full.
 */
#include "frontend/LoadingBar.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

using namespace sf;

void LoadingBar::Start() {
  if (!Loadingimg) {
    Debug::LogError("LoadingBar: no Loadingimg is set; the bar cannot fill and no scene is loaded.");
    return;
  }
  Loadingimg->fillAmount = kStartFill;
}

void LoadingBar::Update() {
  if (!Loadingimg) return;
  // At 60 frames per second each frame adds 0.0025. The clamp keeps a long frame from pushing the
  // fill past 1.
  Loadingimg->fillAmount = std::clamp(Loadingimg->fillAmount + Time::deltaTime() * kFillPerSecond, 0.f, 1.f);
  // One request is enough: the load takes effect at the end of this frame.
  if (Loadingimg->fillAmount >= 1.f && !loadAsked_) {
    loadAsked_ = true;
    if (World* w = World::Current()) w->LoadScene(sceneName);
  }
}
