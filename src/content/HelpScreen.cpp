// The help screen: a tab per form of the robot, each page saying what the form does and how to
// drive it with the keyboard, the mouse and a controller.
#include "content/MenuScreens.h"
#include "frontend/HelpPages.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace sf;

namespace content {

void BuildHelpScreen(MenuSceneParts& p) {
  MenuPanelBuilder& ui = p.ui;
  GameObject* panel = p.helpScreenPanel;
  ui.Dress(panel, "HOW TO PLAY");
  const std::vector<HelpPage>& pages = HelpPages::All();
  std::vector<MenuButtonSpec> tabs;
  for (const HelpPage& page : pages) tabs.push_back({page.tab, page.title});
  for (Button* b : ui.Row(panel, {240.f, 110.f, 800.f, 56.f}, tabs, p.menu)) b->onClick.AddCall(p.menu, "PlaySound");

  Ref<GameObject>* fields[] = {&p.menu->Help_Robo, &p.menu->Help_Car, &p.menu->Help_Fly};
  for (size_t i = 0; i < pages.size() && i < 3; ++i) {
    const HelpPage& page = pages[i];
    GameObject* body = ui.Group(panel, page.field, {140.f, 190.f, 1000.f, 420.f}, i == 0);
    ui.Label(body, "Title", {0.f, 0.f, 1000.f, 44.f}, page.title, 36.f)->color = MenuPanelBuilder::TitleColour();
    ui.Label(body, "Summary", {0.f, 50.f, 1000.f, 84.f}, page.summary, 24.f);
    float y = 150.f;
    for (size_t c = 0; c < page.controls.size(); ++c) {
      Text* line = ui.Label(body, "Control" + std::to_string(c + 1), {20.f, y, 980.f, 30.f},
                            HelpPages::Line(page.controls[c]), 22.f);
      line->alignment = TextAlign::MiddleLeft;
      y += 32.f;
    }
    *fields[i] = body;
  }
  ui.BackButton(panel, p.menu, "help_Back");
}

}  // namespace content
