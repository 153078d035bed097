/*
 * Holds a loading screen up for a minimum time and then asks the world for the scene. LoadScene
 * checks the name and arms the load; Update advances the clock and the progress, and asks the
 * world once. The static Load finds or builds a loader and goes through the same LoadScene.
 * Nothing here sets loading_ back, so a loader takes one accepted load and goes away with its
 * scene.
 */
#include "platform/kits/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace sf {

void SceneLoader::Awake() {
  // A loading screen authored in the scene starts hidden; it belongs to the load.
  // (Unless the loader itself sits on or under it: hiding it would switch the loader off too.)
  GameObject* screen = loadingScreen.get();
  // Without the loading_ test, an Awake that runs after LoadScene would hide the screen just
  // raised.
  if (!loading_ && screen && screen != gameObject() && !transform()->IsChildOf(screen->transform()))
    screen->SetActive(false);
}

bool SceneLoader::LoadScene(const std::string& sceneName) {
  if (!World::FindScene(sceneName)) {
    Debug::LogError("SceneLoader: no scene named '" + sceneName +
                    "' is registered; check the name against the registered scenes.");
    return false;
  }
  if (loading_) {
    Debug::LogWarning("SceneLoader: '" + scene_ + "' is already loading; the request for '" + sceneName +
                      "' is ignored.");
    return false;
  }
  World* world = gameObject() ? gameObject()->world() : World::Current();
  if (!world) return false;
  scene_ = sceneName;
  loading_ = true;
  requested_ = false;
  elapsed_ = 0.f;
  progress_ = 0.f;
  if (!gameObject()->activeInHierarchy()) {
    // An inactive loader gets no frames to show its screen in; the player still gets the scene.
    Debug::LogWarning("SceneLoader on '" + name() + "' is inactive; loading '" + sceneName +
                      "' without a loading screen.");
    progress_ = 1.f;
    // Keeps Update from asking a second time should the loader be activated before the scene
    // changes.
    requested_ = true;
    return world->LoadScene(sceneName);
  }
  if (loadingScreen) loadingScreen->SetActive(true);
  ShowProgress();
  return true;
}

void SceneLoader::Update() {
  if (!loading_ || requested_) return;
  elapsed_ += Time::unscaledDeltaTime();
  // A minimum of 0 or less counts as full at once, which also avoids dividing by zero. With 1.5 s,
  // 0.6 s elapsed gives 0.4.
  progress_ = minimumSeconds > 0.f ? std::min(1.f, elapsed_ / minimumSeconds) : 1.f;
  ShowProgress();
  // The small margin accepts a sum of frame times that rounds just short of the minimum, so the
  // load does not wait one more frame.
  if (elapsed_ + 1e-6f >= minimumSeconds) {
    requested_ = true;
    gameObject()->world()->LoadScene(scene_);
  }
}

void SceneLoader::ShowProgress() {
  if (Slider* bar = progressBar.get()) {
    // Maps 0..1 onto the bar's own range: from 10 to 20, a progress of 0.4 gives 14.
    bar->SetValueWithoutNotify(bar->minValue + (bar->maxValue - bar->minValue) * progress_);
  }
  if (Image* fill = progressFill.get()) fill->fillAmount = progress_;
  if (Text* t = progressText.get()) {
    // Rounds down, so 0.999 still reads 99%; the 1e-4 keeps a product that lands just under a
    // whole number from showing one percent less.
    t->text = "Loading " + std::to_string(static_cast<int>(std::floor(progress_ * 100.f + 1e-4f))) + "%";
  }
}

bool SceneLoader::Load(const std::string& sceneName) {
  World* world = World::Current();
  if (!world) {
    Debug::LogError("SceneLoader: there is no world to load '" + sceneName + "' into.");
    return false;
  }
  // Checked before LoadScene does it again, so that a wrong name does not leave a default loading
  // screen built for nothing.
  if (!World::FindScene(sceneName)) {
    Debug::LogError("SceneLoader: no scene named '" + sceneName +
                    "' is registered; check the name against the registered scenes.");
    return false;
  }
  SceneLoader* loader = world->FindObjectOfType<SceneLoader>();
  if (!loader) loader = CreateDefault(*world);
  return loader->LoadScene(sceneName);
}

// The loader sits on the canvas and only the panel below it is switched off, so hiding the screen
// does not stop the loader's own Update.
SceneLoader* SceneLoader::CreateDefault(World& world) {
  GameObject* canvas = UiFactory::CreateCanvas(world, "LoadingScreen", 1000);
  SceneLoader* loader = canvas->AddComponent<SceneLoader>();
  Image* panel = UiFactory::CreatePanel(canvas, "Panel", DesignRect::Frame(), Vec4(0.05f, 0.06f, 0.09f, 1.f));
  Text* label = UiFactory::CreateText(panel->gameObject(), "Label", {440.f, 300.f, 400.f, 50.f}, "Loading 0%", 32.f);
  Slider* bar = UiFactory::CreateSlider(panel->gameObject(), "Progress", {390.f, 380.f, 500.f, 24.f}, 0.f, 1.f, 0.f);
  bar->interactable = false;
  loader->loadingScreen = panel->gameObject();
  loader->progressText = label;
  loader->progressBar = bar;
  panel->gameObject()->SetActive(false);
  return loader;
}

}  // namespace sf
