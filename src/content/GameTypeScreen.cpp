#include "content/SceneParts.h"
#include "content/SelectionScreens.h"
#include "frontend/GameTypeMain.h"
#include "level/MyGameManager.h"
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

Button* Op(GameObject* parent, const char* name, const DesignRect& r, const char* label, GameTypeMain* screen,
           const Vec4& color) {
  Button* b = UiFactory::CreateButton(parent, name, r, label, color);
  b->onClick.AddCall(screen, name);
  return b;
}

// A mode button: its name, a line under it.
Button* Mode(GameObject* parent, const char* name, float x, const char* label, const char* line, GameTypeMain* screen,
             const Vec4& color) {
  Button* b = Op(parent, name, {x, 230.f, 420.f, 240.f}, "", screen, color);
  b->gameObject()->GetComponent<Image>()->cornerRadius = 18.f;
  UiFactory::CreateText(b->gameObject(), "Name", {0.f, 50.f, 420.f, 70.f}, label, 46.f, Vec4(1.f));
  UiFactory::CreateText(b->gameObject(), "Line", {30.f, 130.f, 360.f, 80.f}, line, 22.f, Rgb(0.9f, 0.92f, 0.96f));
  return b;
}

}  // namespace

void BuildGameTypeScreen(World&, const SelectionPanels& p) {
  GameObject* panel = p.gameType;
  auto* screen = panel->AddComponent<GameTypeMain>();
  screen->GameTypePanel = panel;
  screen->ItemSelectionPanel = p.itemSelection;
  screen->LeveSelectionPanel = p.levelSelection;
  screen->PleasewaitPanel = p.pleaseWait;
  screen->FreeModeScene = MyGameManager::kGameplayScene;
  screen->buttonClicksound = p.click;
  screen->BtnClickClip = p.click;

  UiFactory::CreateText(panel, "Title", {0.f, 60.f, 1280.f, 70.f}, "CHOOSE A GAME MODE", 48.f, kGold);
  Image* coins = UiFactory::CreatePanel(panel, "Coins", {1000.f, 24.f, 240.f, 56.f}, kCard);
  coins->cornerRadius = 12.f;
  UiFactory::CreateText(coins->gameObject(), "Label", {14.f, 0.f, 100.f, 56.f}, "COINS", 20.f, kGold, TextAlign::MiddleLeft);
  screen->totalcoins = UiFactory::CreateText(coins->gameObject(), "totalcoins", {100.f, 0.f, 126.f, 56.f}, "0", 30.f,
                                             Vec4(1.f), TextAlign::MiddleRight);

  Mode(panel, "BtnChallengeMode", 190.f, "CHALLENGE", "Clear the city level by level before the clock runs out.", screen,
       Rgb(0.16f, 0.46f, 0.9f));
  screen->btnFreeMode = Mode(panel, "BtnFreeMode", 670.f, "FREE MODE", "Four minutes to roam the city as you like.",
                             screen, Rgb(0.16f, 0.66f, 0.32f))->gameObject();
  screen->btnFreeModeVideo = Mode(panel, "BtnFreeModeVideo", 670.f, "FREE MODE", "Locked: watch one video to open it for good.",
                                  screen, Rgb(0.85f, 0.55f, 0.1f))->gameObject();
  screen->btnFreeMode->SetActive(false);  // the screen shows it once the free mode is open
  Op(panel, "BtnBack", {40.f, 630.f, 200.f, 64.f}, "BACK", screen, Rgb(0.3f, 0.33f, 0.38f));
}

}  // namespace content
