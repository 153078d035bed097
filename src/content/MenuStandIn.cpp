/*
 * Registers a minimal menu scene with a camera, a scene loader and a canvas. Its one button calls
 * the loader with the gameplay scene's name, so a player who leaves a level has a way back.
 */
#include "content/MenuStandIn.h"

#include <string>

#include "level/MyGameManager.h"
#include "platform/core/World.h"
#include "platform/kits/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

void BuildStandIn(World& w) {
  GameObject* cam = w.Create("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor = {0.08f, 0.1f, 0.16f};
  SceneLoader* loader = SceneLoader::CreateDefault(w);
  GameObject* canvas = UiFactory::CreateCanvas(w, "MenuCanvas");
  // The backdrop is created first because later siblings are drawn over earlier ones.
  UiFactory::CreatePanel(canvas, "Backdrop", DesignRect::Frame(), {0.07f, 0.09f, 0.14f, 1.f});
  UiFactory::CreateText(canvas, "Title", {0.f, 200.f, 1280.f, 80.f}, "SHIFTFORM", 64.f, {1.f, 0.8f, 0.25f, 1.f});
  UiFactory::CreateText(canvas, "Notice", {240.f, 300.f, 800.f, 80.f},
                        "The main menu is not built yet. This stand-in screen only leads back into the level.", 24.f,
                        {0.8f, 0.84f, 0.9f, 1.f});
  Button* play = UiFactory::CreateButton(canvas, "btnPlay", {490.f, 420.f, 300.f, 70.f}, "BACK TO THE LEVEL");
  // The method is given as a string, so renaming LoadScene would not be caught by the compiler.
  play->onClick.AddCall(loader, "LoadScene", std::string(MyGameManager::kGameplayScene));
}

}  // namespace

void RegisterMenuStandIn() { World::RegisterScene(1, MyGameManager::kMenuScene, BuildStandIn); }

}  // namespace content
