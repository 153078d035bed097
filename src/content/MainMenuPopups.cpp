// The main menu's pop-ups: leaving the game, rating it, the privacy notice, no internet.
#include "content/MenuScreens.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace sf;

namespace content {

// Builds each pop-up on the shared canvas and stores it in the matching field of the menu script,
// which is how the script reaches it. The canvas and `p.menu` must exist before this runs, as the
// buttons are wired to that script.
void BuildMainMenuPopups(MenuSceneParts& p) {
  MenuPanelBuilder& ui = p.ui;
  GameObject* canvas = ui.canvas();
  MainMenuScript* menu = p.menu;

  // Taller than the others: the rating and the maker's other games are offered on the way out.
  GameObject* exitPanel = ui.Popup(canvas, "exit_Panel", "LEAVE SHIFTFORM?", "Your coins and progress are saved.",
                                   MenuPanelBuilder::kPopupHeight + 70.f);
  ui.YesNo(exitPanel, menu, "btn_Exit_Yes", "btn_Exit_No", "YES, QUIT", "NO");
  menu->exit_Panel = exitPanel;

  // Built before the extra buttons on the exit card, because one of them needs this panel as the
  // target it opens.
  GameObject* rate = ui.Popup(canvas, "rate_Us_Panel", "ENJOYING SHIFTFORM?",
                              "A rating in the store helps other players find the game.");
  ui.YesNo(rate, menu, "btn_rate_yes", "btn_rate_no", "RATE NOW", "LATER");
  menu->rate_Us_Panel = rate;
  GameObject* exitCard = MenuPanelBuilder::CardOf(exitPanel);
  // This row is not handed the menu script; its buttons get their calls one by one below. They are
  // picked by position, so the indices must follow any change of order here.
  std::vector<Button*> extras = ui.Row(exitCard, {40.f, 190.f, MenuPanelBuilder::kPopupWidth - 80.f, 52.f},
                                       {{"Open_rate_Us_Panel", "RATE US"}, {"get_Free_Games", "FREE GAMES"}}, nullptr,
                                       MenuButtonStyle::Quiet);
  MenuPanelBuilder::Opens(extras[0], rate);
  extras[0]->onClick.AddCall(menu, "CrossbtnSound");
  extras[1]->onClick.AddCall(menu, "get_Free_Games");

  GameObject* privacy = ui.Popup(canvas, "Privacy_Panel", "YOUR PRIVACY",
                                 "Shiftform keeps your progress on this computer and counts finished levels. "
                                 "The privacy policy tells what is kept and why.");
  GameObject* card = MenuPanelBuilder::CardOf(privacy);
  // Sits 30 units above the bottom of a card of standard height, with 40 units free on either
  // side.
  std::vector<Button*> pb = ui.Row(card, {40.f, MenuPanelBuilder::kPopupHeight - 30.f - MenuPanelBuilder::kButtonHeight,
                                          MenuPanelBuilder::kPopupWidth - 80.f, MenuPanelBuilder::kButtonHeight},
                                   {{"MMPrivacyPolicy", "READ THE POLICY"}, {"PrivacyAccept", "ACCEPT"}}, menu);
  // Index 1 is the accept button, so the highlight and the closing both depend on the order of the
  // row.
  MenuPanelBuilder::Restyle(pb[1], MenuButtonStyle::Primary);
  MenuPanelBuilder::Closes(pb[1], privacy);  // accepting only stores the answer; the scene closes it
  menu->Privacy_Panel = privacy;

  menu->NoInternetConnect = ui.Notice(canvas, "NoInternetConnect", "No internet connection. Try again later.");
}

}  // namespace content
