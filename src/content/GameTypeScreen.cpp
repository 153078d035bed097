// The game type: Challenge, Free mode (or, while it is locked, the video that opens it), Back,
// the coin balance.
#include "content/MenuScreens.h"
#include "content/SelectionScreenParts.h"
#include "frontend/GameTypeMain.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

// A mode button: its name in large letters, a line under it.
Button* Mode(MenuPanelBuilder& ui, GameObject* panel, const char* op, float x, const char* label, const char* line,
             GameTypeMain* screen, MenuButtonStyle style) {
  Button* b = ui.ButtonAt(panel, {x, 230.f, 420.f, 240.f}, {op, ""}, screen, style);
  b->gameObject()->GetComponent<Image>()->cornerRadius = 18.f;
  UiFactory::CreateText(b->gameObject(), "Name", {0.f, 50.f, 420.f, 70.f}, label, 46.f, Vec4(1.f));
  UiFactory::CreateText(b->gameObject(), "Line", {30.f, 130.f, 360.f, 80.f}, line, 22.f, Vec4(0.92f, 0.94f, 0.97f, 1.f));
  return b;
}

}  // namespace

void BuildGameTypeScreen(MenuSceneParts& parts) {
  MenuPanelBuilder& ui = parts.ui;
  GameObject* panel = parts.GameTypePanel;
  ui.Dress(panel, "CHOOSE A GAME MODE");
  auto* screen = panel->AddComponent<GameTypeMain>();
  screen->GameTypePanel = panel;
  screen->ItemSelectionPanel = parts.ItemSelection;
  screen->LeveSelectionPanel = parts.levelSelectionPannel;
  screen->PleasewaitPanel = WaitNotice(parts);
  screen->FreeModeScene = MyGameManager::kGameplayScene;
  TakeMenuSounds(*screen, parts);
  screen->totalcoins = ui.CoinBadge(panel, "totalcoins");

  Mode(ui, panel, "BtnChallengeMode", 190.f, "CHALLENGE", "Clear the city level by level before the clock runs out.", screen,
       MenuButtonStyle::Normal);
  screen->btnFreeMode = Mode(ui, panel, "BtnFreeMode", 670.f, "FREE MODE", "Four minutes to roam the city as you like.", screen,
                             MenuButtonStyle::Primary)->gameObject();
  Button* video = Mode(ui, panel, "BtnFreeModeVideo", 670.f, "FREE MODE", "Locked: watch one video to open it for good.", screen,
                       MenuButtonStyle::Normal);
  video->gameObject()->GetComponent<Image>()->color = {0.85f, 0.55f, 0.1f, 1.f};
  screen->btnFreeModeVideo = video->gameObject();
  screen->btnFreeMode->SetActive(false);  // the screen shows it once the free mode is open
  ui.BackButton(panel, screen, "BtnBack");
}

}  // namespace content
