// The store: three coin packs earned by rewarded videos, the free-coins offer, the balance, Back,
// and the rate and privacy links. The packs' sizes and payouts come from data/store.json.
#include <string>

#include "content/MenuScreens.h"
#include "content/StoreData.h"
#include "frontend/MainMenuScript.h"
#include "frontend/StoreSelection.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

constexpr float kCardW = 250.f;
constexpr float kCardH = 330.f;
constexpr float kCardY = 150.f;
constexpr float kCardGap = 30.f;

// One offer: a card with its name, what it pays, its progress and its video button.
Text* Offer(MenuPanelBuilder& ui, GameObject* panel, int index, const std::string& name, const std::string& pays,
            const std::string& operation, StoreSelection* screen, bool withProgress) {
  const float x = (1280.f - 4 * kCardW - 3 * kCardGap) / 2.f + index * (kCardW + kCardGap);
  Image* card = UiFactory::CreatePanel(panel, "Offer" + std::to_string(index + 1), {x, kCardY, kCardW, kCardH},
                                       MenuPanelBuilder::CardColour());
  card->cornerRadius = 16.f;
  GameObject* c = card->gameObject();
  UiFactory::CreateText(c, "Name", {10.f, 18.f, kCardW - 20.f, 44.f}, name, 32.f, MenuPanelBuilder::TitleColour());
  UiFactory::CreateText(c, "Pays", {10.f, 80.f, kCardW - 20.f, 60.f}, pays, 26.f, MenuPanelBuilder::TextColour());
  Text* progress = nullptr;
  if (withProgress) {
    UiFactory::CreateText(c, "VideosLabel", {10.f, 150.f, kCardW - 20.f, 30.f}, "videos watched", 20.f,
                          MenuPanelBuilder::TextColour());
    progress = UiFactory::CreateText(c, "Progress", {10.f, 180.f, kCardW - 20.f, 50.f}, "0/0", 40.f, Vec4(1.f));
  } else {
    UiFactory::CreateText(c, "Every", {10.f, 160.f, kCardW - 20.f, 60.f}, "for every video", 22.f,
                          MenuPanelBuilder::TextColour());
  }
  ui.ButtonAt(c, {20.f, kCardH - 84.f, kCardW - 40.f, MenuPanelBuilder::kButtonHeight}, {operation, "WATCH VIDEO"},
              screen, MenuButtonStyle::Primary);
  return progress;
}

}  // namespace

void BuildStoreScreen(MenuSceneParts& p) {
  MenuPanelBuilder& ui = p.ui;
  GameObject* panel = p.StorePanel;
  ui.Dress(panel, "STORE");
  auto* screen = panel->AddComponent<StoreSelection>();
  screen->StorePanel = panel;
  screen->MainMenu = p.MainMenu;
  screen->coinsText = ui.CoinBadge(panel, "coinsText");

  const StoreData data = StoreData::Load();
  const char* ops[] = {"FirstPackVideo", "SecondPackVideo", "ThirdPackVideo"};
  Ref<Text>* texts[] = {&screen->pack1, &screen->pack2, &screen->pack3};
  for (int k = 0; k < 3; ++k) {
    screen->Videos[k] = data.packs[k].videos;
    screen->Coins[k] = data.packs[k].coins;
    *texts[k] = Offer(ui, panel, k, data.packs[k].name, std::to_string(data.packs[k].coins) + " coins", ops[k], screen,
                      true);
    texts[k]->get()->gameObject()->setName("pack" + std::to_string(k + 1));  // the field it fills
  }
  Offer(ui, panel, 3, "FREE COINS", std::to_string(StoreSelection::kFreeCoins) + " coins", "BtnRewardedVideo", screen,
        false);

  ui.Row(panel, {700.f, 620.f, 520.f, MenuPanelBuilder::kButtonHeight},
         {{"btn_Rate_Us", "RATE US"}, {"MMPrivacyPolicy", "PRIVACY"}}, screen, MenuButtonStyle::Quiet);
  // Two behaviours offer a way back from the store; the menu's (with its click) is the one bound.
  ui.BackButton(panel, p.menu, "Store_Back");
}

}  // namespace content
