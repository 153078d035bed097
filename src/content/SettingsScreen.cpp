// The settings screen: graphics quality with a check mark on the level in use, the volume slider,
// music on and off, and the rate and privacy links. Opened from the main menu's Settings button;
// its Back returns there.
#include <string>

#include "content/MenuScreens.h"
#include "frontend/Game_Setting.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

constexpr float kLabelX = 200.f;
constexpr float kControlX = 450.f;
constexpr float kRowH = MenuPanelBuilder::kButtonHeight;

// A button that calls btnclick with its own name.
Button* ChoiceButton(MenuPanelBuilder& ui, GameObject* panel, const std::string& name, const std::string& label,
                     float x, float y, Game_Setting* settings) {
  Button* b = ui.ButtonAt(panel, {x, y, 200.f, kRowH}, {name, label}, nullptr);
  b->onClick.AddCall(settings, "btnclick", std::string(name));
  return b;
}

}  // namespace

GameObject* BuildSettingsScreen(MenuSceneParts& p, GameObject* backTo) {
  MenuPanelBuilder& ui = p.ui;
  GameObject* panel = ui.Screen("SettingsPanel", "SETTINGS");
  auto* settings = panel->AddComponent<Game_Setting>();
  if (p.menu) {
    settings->buttonClicksound = p.menu->buttonClicksound;
    settings->BtnClickClip = p.menu->BtnClickClip;
  }

  float y = 150.f;
  ui.Label(panel, "GraphicsLabel", {kLabelX, y, 240.f, kRowH}, "GRAPHICS", 28.f);
  const char* names[] = {"btnLow", "btnMid", "btnHigh"};
  const char* labels[] = {"LOW", "MEDIUM", "HIGH"};
  for (int k = 0; k < 3; ++k) {
    Button* b = ChoiceButton(ui, panel, names[k], labels[k], kControlX + k * 220.f, y, settings);
    // The check mark: a small bright tab on the button's top edge.
    Image* check = UiFactory::CreatePanel(b->gameObject(), "Checked", {80.f, -10.f, 40.f, 12.f},
                                          MenuPanelBuilder::TitleColour());
    check->cornerRadius = 6.f;
    check->raycastTarget = false;
    check->gameObject()->SetActive(false);
    settings->checkedd[k] = check->gameObject();
  }

  y += 110.f;
  ui.Label(panel, "VolumeLabel", {kLabelX, y, 240.f, kRowH}, "VOLUME", 28.f);
  Slider* volume = UiFactory::CreateSlider(panel, "soundBar", {kControlX, y + 22.f, 640.f, 20.f}, 0.f, 1.f, 1.f);
  volume->onValueChanged.AddCall(settings, "SetVolume");
  settings->soundBar = volume;

  y += 110.f;
  ui.Label(panel, "MusicLabel", {kLabelX, y, 240.f, kRowH}, "MUSIC", 28.f);
  ChoiceButton(ui, panel, "OnMusic", "ON", kControlX, y, settings);
  ChoiceButton(ui, panel, "OffMusic", "OFF", kControlX + 220.f, y, settings);

  ui.Row(panel, {700.f, 620.f, 520.f, MenuPanelBuilder::kButtonHeight},
         {{"btn_Rate_Us", "RATE US"}, {"MMPrivacyPolicy", "PRIVACY"}}, settings, MenuButtonStyle::Quiet);
  Button* back = ui.BackButton(panel, nullptr, "Back");
  MenuPanelBuilder::Closes(back, panel);
  if (backTo) MenuPanelBuilder::Opens(back, backTo);

  // The controls page: its own screen, a sibling of this one.
  GameObject* controls = BuildControlsScreen(p, panel);
  Button* toControls = ui.ButtonAt(panel, {kLabelX, 480.f, 240.f, kRowH}, {"btn_Controls", "CONTROLS"}, nullptr);
  MenuPanelBuilder::Closes(toControls, panel);
  MenuPanelBuilder::Opens(toControls, controls);
  return panel;
}

}  // namespace content
