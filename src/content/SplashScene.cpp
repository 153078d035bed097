/*
 * Builds the first scene, a camera and a canvas whose title card doubles as the loading screen,
 * and registers it. The builder only wires objects together: the loader gets the card, the bar and
 * the label to work with, and a separate object carries the script that hands over to the menu.
 */
#include "content/SplashScene.h"

#include "content/PersistentObjects.h"
#include "frontend/MenuPanelBuilder.h"
#include "frontend/SwitchSplashScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

void BuildSplashScene(World& w) {
  GameObject* cam = w.Create("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor = {0.03f, 0.04f, 0.07f};
  cam->AddComponent<AudioListener>();

  // The title card is the loading screen: the loader shows it and fills its bar.
  GameObject* canvas = UiFactory::CreateCanvas(w, "SplashCanvas");
  // The loader sits on the canvas, outside the card it is given as its loading screen, so
  // switching the card off would not switch off the loader too.
  auto* loader = canvas->AddComponent<SceneLoader>();
  Image* card = UiFactory::CreatePanel(canvas, "TitleCard", DesignRect::Frame(), {0.03f, 0.04f, 0.07f, 1.f});
  UiFactory::CreateText(card->gameObject(), "GameTitle", {0.f, 250.f, 1280.f, 120.f}, "SHIFTFORM", 110.f,
                        MenuPanelBuilder::TitleColour());
  UiFactory::CreateText(card->gameObject(), "Tagline", {0.f, 370.f, 1280.f, 40.f},
                        "Robot. Car. Flying car. One machine.", 28.f, MenuPanelBuilder::TextColour());
  // In the 1280 wide frame 440 + 400 / 2 = 640 centres the bar. It ends at y 574, which leaves 16
  // units above the label.
  Slider* bar = UiFactory::CreateSlider(card->gameObject(), "Progress", {440.f, 560.f, 400.f, 14.f}, 0.f, 1.f, 0.f);
  // The slider serves as a display only, so the player cannot drag the progress.
  bar->interactable = false;
  Text* label = UiFactory::CreateText(card->gameObject(), "Label", {440.f, 590.f, 400.f, 30.f}, "Loading 0%", 22.f,
                                      MenuPanelBuilder::TextColour());
  loader->loadingScreen = card->gameObject();
  loader->progressBar = bar;
  loader->progressText = label;
  loader->minimumSeconds = 1.5f;

  w.Create("SwitchSplashScene")->AddComponent<SwitchSplashScene>();
}

void RegisterSplashScene() { World::RegisterScene(0, "Splash", WithPersistentObjects(BuildSplashScene)); }

}  // namespace content
