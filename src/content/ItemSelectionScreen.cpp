// The player selection: a transparent screen over the showroom, with the rig's name, price and
// lock, Previous / Next, Unlock or Play, the free-coins video, Back and the "not enough coins"
// notice.
#include <memory>

#include "content/MenuScreens.h"
#include "content/SelectionScreenParts.h"
#include "content/Showroom.h"
#include "frontend/ItemSelectionMain.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

// Fills the panel that `parts` already holds and attaches the ItemSelectionMain script to it. The
// script is given references to the pieces that change with the chosen rig, and it is also the
// target of the screen's buttons.
void BuildItemSelectionScreen(MenuSceneParts& parts) {
  MenuPanelBuilder& ui = parts.ui;
  GameObject* panel = parts.ItemSelection;
  // The showroom shows through the screen; the clear backdrop still keeps clicks from below.
  auto* clear = panel->GetComponent<Image>() ? panel->GetComponent<Image>() : panel->AddComponent<Image>();
  clear->color = Vec4(0.f);
  auto* screen = panel->AddComponent<ItemSelectionMain>();
  screen->Itemselection = panel;
  screen->MainMenu = parts.MainMenu;
  screen->GameType = parts.GameTypePanel;
  TakeMenuSounds(*screen, parts);

  const Showroom room = BuildShowroom(parts.world, panel);
  // The showroom result is a local, so its objects, prices and names are handed to the script
  // here. The order of the items is kept.
  for (GameObject* o : room.items) screen->ItemsList.push_back(o);
  for (GameObject* o : room.cars) screen->CarsList.push_back(o);
  screen->PricesList = room.prices;
  screen->NamesList = room.names;
  screen->light1 = room.light1;
  screen->light2 = room.light2;

  // The showroom's opening starts the light flicker, each time the screen is shown.
  auto opening = std::make_shared<AnimationClip>("Showroom opening");
  // The event finds its method by name, so this string must match the method's spelling exactly,
  // odd as it looks. It fires at time 0, and the clip animates nothing else.
  opening->AddEvent(0.f, "FlerkingLight");
  opening->setLength(0.1f);
  panel->AddComponent<ClipPlayer>()->AddClip(opening);

  UiFactory::CreateText(panel, "Title", {40.f, 20.f, 700.f, 56.f}, "CHOOSE YOUR RIG", 44.f, MenuPanelBuilder::TitleColour(),
                        TextAlign::MiddleLeft);
  screen->ItemName = UiFactory::CreateText(panel, "ItemName", {40.f, 80.f, 600.f, 44.f}, "", 30.f,
                                           MenuPanelBuilder::TextColour(), TextAlign::MiddleLeft);
  screen->TotalCoins = ui.CoinBadge(panel, "TotalCoins");
  // The 50 is fixed text, not read from the reward, so a change to the reward needs a change here
  // too.
  ui.ButtonAt(panel, {1030.f, 84.f, 230.f, 54.f}, {"BtnRewardedVideo", "+50 COINS: VIDEO"}, screen);

  ui.ButtonAt(panel, {40.f, 300.f, 90.f, 90.f}, {"btnPrev", "<"}, screen);
  ui.ButtonAt(panel, {1150.f, 300.f, 90.f, 90.f}, {"btnNext", ">"}, screen);

  Image* lock = UiFactory::CreatePanel(panel, "LockImage", {250.f, 226.f, 200.f, 60.f}, MenuPanelBuilder::ButtonColour(MenuButtonStyle::Danger));
  lock->cornerRadius = 12.f;
  // The badge lies over the middle of the screen and should not catch clicks; the price tag below
  // is treated the same way.
  lock->raycastTarget = false;
  UiFactory::CreateText(lock->gameObject(), "Text", {0.f, 0.f, 200.f, 60.f}, "LOCKED", 30.f, Vec4(1.f));
  screen->LockImage = lock->gameObject();
  Image* tag = UiFactory::CreatePanel(panel, "priceImg", {740.f, 632.f, 240.f, 64.f}, MenuPanelBuilder::CardColour());
  tag->cornerRadius = 12.f;
  tag->raycastTarget = false;
  UiFactory::CreateText(tag->gameObject(), "Label", {14.f, 0.f, 100.f, 64.f}, "PRICE", 20.f, MenuPanelBuilder::TitleColour(),
                        TextAlign::MiddleLeft);
  screen->Price = UiFactory::CreateText(tag->gameObject(), "Price", {100.f, 0.f, 126.f, 64.f}, "0", 30.f, Vec4(1.f),
                                        TextAlign::MiddleRight);
  screen->priceImg = tag->gameObject();
  // PLAY and UNLOCK share this rectangle, so just one of them should be active at a time. The
  // price tag ends at 740 + 240 = 980, which leaves a gap of 20 before it.
  const DesignRect action{1000.f, 626.f, 250.f, 76.f};
  screen->btnPlay = ui.ButtonAt(panel, action, {"Btnplay", "PLAY"}, screen, MenuButtonStyle::Primary)->gameObject();
  screen->btnUnloack = ui.ButtonAt(panel, action, {"BtnUnLock", "UNLOCK"}, screen, MenuButtonStyle::Primary)->gameObject();
  // Both buttons are created in the Primary style; the amber colour is set afterwards to tell
  // UNLOCK from PLAY.
  screen->btnUnloack->GetComponent<Image>()->color = {0.85f, 0.55f, 0.1f, 1.f};
  ui.BackButton(panel, screen, "BtnMianMenu");
  // Rig 0 is free: the screen starts in its unlocked state.
  screen->LockImage->SetActive(false);
  screen->priceImg->SetActive(false);
  // PLAY is left active, so it alone fills the shared rectangle until the script changes the
  // state.
  screen->btnUnloack->SetActive(false);

  parts.noMoney = ui.Notice(panel, "noMoney", "NOT ENOUGH COINS. Win levels or watch a video to earn more.");
  // The menu parts and the script refer to the same notice object.
  screen->noMoney = parts.noMoney;
}

}  // namespace content
