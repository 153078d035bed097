#include "content/SceneParts.h"
#include "content/SelectionScreens.h"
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

namespace {

const Vec4 kCard = Rgb(0.05f, 0.07f, 0.11f, 0.82f);
const Vec4 kGold = Rgb(1.f, 0.8f, 0.25f);

Button* Op(GameObject* parent, const char* name, const DesignRect& r, const char* label, ItemSelectionMain* screen,
           const Vec4& color) {
  Button* b = UiFactory::CreateButton(parent, name, r, label, color);
  b->onClick.AddCall(screen, name);
  return b;
}

}  // namespace

void BuildItemSelectionScreen(World& w, const SelectionPanels& p) {
  GameObject* panel = p.itemSelection;
  // The showroom shows through: the panel itself draws nothing.
  if (auto* img = panel->GetComponent<Image>()) img->color = Vec4(0.f);
  auto* screen = panel->AddComponent<ItemSelectionMain>();
  screen->Itemselection = panel;
  screen->MainMenu = p.mainMenu;
  screen->GameType = p.gameType;
  screen->buttonClicksound = p.click;
  screen->BtnClickClip = p.click;

  const Showroom room = BuildShowroom(w, panel);
  for (GameObject* o : room.items) screen->ItemsList.push_back(o);
  for (GameObject* o : room.cars) screen->CarsList.push_back(o);
  screen->PricesList = room.prices;
  screen->NamesList = room.names;
  screen->light1 = room.light1;
  screen->light2 = room.light2;

  // The showroom's opening starts the light flicker, each time the screen is shown.
  auto opening = std::make_shared<AnimationClip>("Showroom opening");
  opening->AddEvent(0.f, "FlerkingLight");
  opening->setLength(0.1f);
  panel->AddComponent<ClipPlayer>()->AddClip(opening);

  UiFactory::CreateText(panel, "Title", {40.f, 24.f, 700.f, 60.f}, "CHOOSE YOUR RIG", 44.f, kGold, TextAlign::MiddleLeft);
  Op(panel, "BtnMianMenu", {40.f, 630.f, 200.f, 64.f}, "BACK", screen, Rgb(0.3f, 0.33f, 0.38f));

  Image* coins = UiFactory::CreatePanel(panel, "Coins", {1000.f, 24.f, 240.f, 56.f}, kCard);
  coins->cornerRadius = 12.f;
  UiFactory::CreateText(coins->gameObject(), "Label", {14.f, 0.f, 100.f, 56.f}, "COINS", 20.f, kGold, TextAlign::MiddleLeft);
  screen->TotalCoins = UiFactory::CreateText(coins->gameObject(), "TotalCoins", {100.f, 0.f, 126.f, 56.f}, "0", 30.f,
                                             Vec4(1.f), TextAlign::MiddleRight);
  Op(panel, "BtnRewardedVideo", {1000.f, 90.f, 240.f, 56.f}, "FREE COINS (VIDEO)", screen, Rgb(0.85f, 0.55f, 0.1f));

  Op(panel, "btnPrev", {40.f, 300.f, 90.f, 90.f}, "<", screen, Rgb(0.16f, 0.46f, 0.9f));
  Op(panel, "btnNext", {1150.f, 300.f, 90.f, 90.f}, ">", screen, Rgb(0.16f, 0.46f, 0.9f));
  screen->ItemName = UiFactory::CreateText(panel, "ItemName", {40.f, 84.f, 600.f, 44.f}, "", 30.f, Vec4(1.f), TextAlign::MiddleLeft);

  Image* lock = UiFactory::CreatePanel(panel, "LockImage", {250.f, 150.f, 200.f, 70.f}, Rgb(0.7f, 0.15f, 0.12f, 0.92f));
  lock->cornerRadius = 12.f;
  UiFactory::CreateText(lock->gameObject(), "Text", {0.f, 0.f, 200.f, 70.f}, "LOCKED", 32.f, Vec4(1.f));
  screen->LockImage = lock->gameObject();
  Image* tag = UiFactory::CreatePanel(panel, "priceImg", {490.f, 590.f, 300.f, 44.f}, kCard);
  tag->cornerRadius = 10.f;
  UiFactory::CreateText(tag->gameObject(), "Label", {12.f, 0.f, 120.f, 44.f}, "PRICE", 20.f, kGold, TextAlign::MiddleLeft);
  screen->Price = UiFactory::CreateText(tag->gameObject(), "Price", {120.f, 0.f, 168.f, 44.f}, "0", 28.f, Vec4(1.f),
                                        TextAlign::MiddleRight);
  screen->priceImg = tag->gameObject();
  screen->btnPlay = Op(panel, "Btnplay", {1000.f, 620.f, 240.f, 76.f}, "PLAY", screen, Rgb(0.16f, 0.66f, 0.32f))->gameObject();
  screen->btnUnloack = Op(panel, "BtnUnLock", {1000.f, 620.f, 240.f, 76.f}, "UNLOCK", screen, Rgb(0.85f, 0.55f, 0.1f))->gameObject();
  // Rig 0 is free: the screen starts in its unlocked state.
  screen->LockImage->SetActive(false);
  screen->priceImg->SetActive(false);
  screen->btnUnloack->SetActive(false);

  GameObject* notice = p.noMoney;
  if (auto* img = notice->GetComponent<Image>()) img->color = Rgb(0.f, 0.f, 0.f, 0.55f);
  Image* card = UiFactory::CreatePanel(notice, "Card", {390.f, 290.f, 500.f, 140.f}, kCard);
  card->cornerRadius = 14.f;
  UiFactory::CreateText(card->gameObject(), "Text", {20.f, 0.f, 460.f, 140.f}, "NOT ENOUGH COINS\nWatch a video or win levels to earn more.",
                        28.f, Vec4(1.f));
  notice->SetActive(false);
  screen->noMoney = notice;
}

}  // namespace content
