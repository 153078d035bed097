#pragma once
// Loads a scene behind a loading screen: the screen comes up with a progress bar, stays for at
// least `minimumSeconds` so that it reads as a screen rather than a flicker, and then the scene
// is loaded (World::LoadScene, which takes effect at the end of that frame and removes the
// loading screen with the rest of the old scene).
//
// Scenes are built in one go at the end of a frame, so the bar shows the time shown so far
// against `minimumSeconds`; it is full in the frame the load is asked for.
//
//   SceneLoader::Load("MainMenu");   // uses the scene's loader, or brings up a plain one
//
// Wall time is used throughout: a load asked for from a paused game (time scale 0) still goes on.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;
class Image;
class Slider;
class Text;
class World;

class SceneLoader : public BehaviourOf<SceneLoader> {
public:
  Ref<GameObject> loadingScreen;   ///< panel activated while loading; none: nothing is shown
  Ref<Slider> progressBar;         ///< shows the progress across its own value range; optional
  Ref<Image> progressFill;         ///< an image whose fill amount (0..1) shows the progress; optional
  Ref<Text> progressText;          ///< shows the progress as "Loading 42%"; optional
  float minimumSeconds = 1.5f;     ///< wall-clock seconds the loading screen stays up at least

  /// Brings up the loading screen and loads `sceneName` once it has been shown long enough.
  /// False (and logged) when no scene of that name is registered or a load is already under way.
  bool LoadScene(const std::string& sceneName);
  /// Loads through the first active SceneLoader of the current world; when the scene has none,
  /// a plain full-screen loading screen is made for the occasion.
  static bool Load(const std::string& sceneName);
  /// A loader with its own full-screen loading screen (dark panel, "Loading" text, bar) in `world`.
  static SceneLoader* CreateDefault(World& world);

  bool isLoading() const { return loading_; }
  /// 0..1: how much of the minimum showing time has passed.
  float progress() const { return progress_; }
  /// The scene being loaded; empty when idle.
  const std::string& sceneName() const { return scene_; }

  void Awake() override;
  void Update() override;

  static void RegisterMethods(Methods<SceneLoader>& m) {
    m.Add("LoadScene", &SceneLoader::LoadSceneByName);
  }

private:
  void LoadSceneByName(const std::string& sceneName) { LoadScene(sceneName); }
  void ShowProgress();

  std::string scene_;
  bool loading_ = false;
  bool requested_ = false;  // World::LoadScene has been asked
  float elapsed_ = 0.f;     // wall seconds the screen has been up
  float progress_ = 0.f;
};

}  // namespace sf
