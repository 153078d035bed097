// The main menu: the game's name, the coin balance, the way into the game and the outside links.
#include "content/MenuScreens.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

void BuildMainMenuScreen(MenuSceneParts& p) {
  MenuPanelBuilder& ui = p.ui;
  GameObject* panel = p.MainMenu;
  ui.Dress(panel, "");
  UiFactory::CreateText(panel, "GameTitle", {0.f, 60.f, 1280.f, 110.f}, "SHIFTFORM", 96.f,
                        MenuPanelBuilder::TitleColour());
  ui.Label(panel, "Tagline", {0.f, 165.f, 1280.f, 36.f}, "Robot. Car. Flying car. One machine.", 26.f);
  p.menu->TotalCoins = ui.CoinBadge(panel);

  const float x = (1280.f - MenuPanelBuilder::kButtonWidth) * 0.5f;
  ui.Column(panel, x, 230.f, {{"btn_Play", "PLAY"}}, p.menu, MenuButtonStyle::Primary);
  ui.Column(panel, x, 230.f + MenuPanelBuilder::kButtonHeight + MenuPanelBuilder::kButtonGap,
            {{"btn_Store", "STORE"}, {"btn_help", "HELP"}}, p.menu);
  std::vector<Button*> exit = ui.Column(panel, x, 470.f, {{"btn_Exit", "EXIT"}}, p.menu, MenuButtonStyle::Danger);
  // Backing out of the main menu means leaving the game: Escape asks, as the Exit button does.
  exit[0]->isCancelButton = true;

  std::vector<Button*> links = ui.Row(panel, {240.f, 610.f, 800.f, 56.f},
                                      {{"btn_Rate_Us", "RATE"}, {"btn_More_Fun", "MORE GAMES"},
                                       {"MMPrivacyPolicy", "PRIVACY POLICY"}},
                                      p.menu, MenuButtonStyle::Quiet);
  links[2]->onClick.AddCall(p.menu, "CrossbtnSound");  // the policy link makes no sound of its own
}

}  // namespace content
