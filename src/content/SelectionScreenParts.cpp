/*
 * Copies the main menu's click sounds onto a screen and builds one shared wait panel on demand.
 * The panel is remembered in the scene parts, so the builders can ask for it in any order and get
 * the same object.
 */
#include "content/SelectionScreenParts.h"

#include "content/MenuScreens.h"
#include "frontend/LoadingBar.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuScreen.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

void TakeMenuSounds(MenuScreen& screen, const MenuSceneParts& parts) {
  if (!parts.menu) return;
  screen.buttonClicksound = parts.menu->buttonClicksound;
  screen.BtnClickClip = parts.menu->BtnClickClip;
}

GameObject* WaitNotice(MenuSceneParts& parts) {
  // A panel that is already set is handed back as it is, so a second caller does not stack another
  // blocker and bar on the canvas.
  if (parts.pleaseWaitPannel) return parts.pleaseWaitPannel;
  MenuPanelBuilder& ui = parts.ui;
  // A blocker over everything: nothing below can be pressed while the level loads.
  GameObject* wait = ui.EmptyPanel(ui.canvas(), "pleaseWaitPannel");
  wait->AddComponent<Image>()->color = MenuPanelBuilder::BackdropColour();
  UiFactory::CreateText(wait, "Text", {0.f, 280.f, 1280.f, 60.f}, "PLEASE WAIT", 44.f, MenuPanelBuilder::TitleColour());
  Image* track = UiFactory::CreatePanel(wait, "Bar", {340.f, 370.f, 600.f, 26.f}, MenuPanelBuilder::CardColour());
  track->cornerRadius = 13.f;
  // The fill is a child of the track with the track's full size at offset 0, so fillAmount alone
  // decides how much of the track is covered.
  Image* fill = UiFactory::CreatePanel(track->gameObject(), "Loadingimg", {0.f, 0.f, 600.f, 26.f},
                                       MenuPanelBuilder::ButtonColour(MenuButtonStyle::Normal));
  fill->cornerRadius = 13.f;
  fill->fillAmount = LoadingBar::kStartFill;
  auto* bar = wait->AddComponent<LoadingBar>();
  bar->Loadingimg = fill;
  bar->sceneName = MyGameManager::kGameplayScene;
  wait->SetActive(false);
  parts.pleaseWaitPannel = wait;
  return wait;
}

}  // namespace content
