#include "content/MenuScene.h"

#include <vector>

#include "content/AdPlaces.h"
#include "content/MenuScreens.h"
#include "content/PersistentObjects.h"
#include "content/PromoCardBuilder.h"
#include "content/SettingsScreen.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SwitchSplashScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

using namespace sf;

namespace content {
namespace {

std::shared_ptr<const AudioClip> MenuMusic() {
  // A calm major-key loop under the menus.
  std::vector<AudioClip::Note> notes;
  const float bar[] = {261.63f, 329.63f, 392.f, 329.63f, 220.f, 261.63f, 329.63f, 261.63f,
                       174.61f, 220.f, 261.63f, 220.f, 196.f, 246.94f, 293.66f, 246.94f};
  for (float hz : bar) notes.push_back({hz, 0.3f});
  return AudioClip::Notes("Menu music", notes, 0.3f, AudioClip::Waveform::Triangle);
}

}  // namespace

void BuildMenuScene(World& w) {
  GameObject* cam = w.Create("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor = {0.06f, 0.08f, 0.13f};
  cam->AddComponent<AudioListener>();
  SceneLoader* loader = SceneLoader::CreateDefault(w);

  GameObject* canvas = MenuPanelBuilder::Canvas(w);
  MenuPanelBuilder ui(canvas);
  auto* menu = w.Create("MainMenuScript")->AddComponent<MainMenuScript>();
  menu->mmSound = MenuMusic();
  menu->buttonClicksound = AudioClip::Tone("Click", 1100.f, 0.04f, 0.3f, AudioClip::Waveform::Square);
  menu->BtnClickClip = AudioClip::Tone("Tick", 1600.f, 0.03f, 0.25f, AudioClip::Waveform::Sine);

  MenuSceneParts parts{w, ui};
  parts.menu = menu;
  parts.loader = loader;
  // Every screen exists before any is filled, so that each can point at the others. Drawing
  // order is creation order: the pop-ups come last and lie over all of them.
  parts.MainMenu = ui.EmptyPanel(canvas, "MainMenu");
  parts.ItemSelection = ui.EmptyPanel(canvas, "ItemSelection");
  parts.GameTypePanel = ui.EmptyPanel(canvas, "GameTypePanel");
  parts.levelSelectionPannel = ui.EmptyPanel(canvas, "levelSelectionPannel");
  parts.StorePanel = ui.EmptyPanel(canvas, "StorePanel");
  parts.helpScreenPanel = ui.EmptyPanel(canvas, "helpScreenPanel");
  menu->MainMenu = parts.MainMenu;
  menu->ItemSelection = parts.ItemSelection;
  menu->StorePanel = parts.StorePanel;
  menu->helpScreenPanel = parts.helpScreenPanel;

  BuildMainMenuScreen(parts);
  BuildItemSelectionScreen(parts);
  BuildGameTypeScreen(parts);
  BuildLevelSelectionScreen(parts);
  BuildStoreScreen(parts);
  BuildHelpScreen(parts);
  GameObject* settings =
      BuildSettingsScreen(ui, parts.MainMenu, {menu->buttonClicksound, menu->BtnClickClip});
  if (parts.btnSettings) {
    MenuPanelBuilder::Closes(parts.btnSettings, parts.MainMenu);
    MenuPanelBuilder::Opens(parts.btnSettings, settings);
  }
  // The maker's other games: one card of each class, on the screens a player lingers on.
  // (The native ad card takes the main menu's right side.)
  BuildPromoCard(parts.MainMenu, promo::kSelfCrossPromoCard, {70.f, 230.f, 150.f, 190.f});
  BuildPromoCard(parts.MainMenu, promo::kIconLinkCard, {70.f, 440.f, 150.f, 190.f});
  BuildPromoCard(parts.GameTypePanel, promo::kGameLink2Card, {1090.f, 500.f, 150.f, 190.f});
  BuildPromoCard(parts.levelSelectionPannel, promo::kGameLink3Card, {60.f, 250.f, 150.f, 190.f});
  BuildMainMenuPopups(parts);

  // The ad places: an interstitial on the main menu (from its second visit of a run) and on the
  // selection screens, the level selection's through the ad trigger it switches on; the native
  // ad card beside the main menu's buttons.
  using Place = Adscaller_VNX::AdLocation;
  PlaceAdCaller(parts.MainMenu, Place::MainMenu);
  PlaceAdCaller(parts.ItemSelection, Place::Selection);
  PlaceAdCaller(parts.GameTypePanel, Place::Selection);
  sf::Transform* trigger = parts.levelSelectionPannel->transform()->Find("Interstitial");
  PlaceAdCaller(trigger ? trigger->gameObject() : nullptr, Place::Selection);
  BuildNativeAdPanel(parts.MainMenu, {880.f, 220.f, 360.f, 360.f});
  parts.MainMenu->SetActive(true);
}

void RegisterMenuScene() {
  World::RegisterScene(1, SwitchSplashScene::kMenuScene, WithPersistentObjects(BuildMenuScene));
}

}  // namespace content
