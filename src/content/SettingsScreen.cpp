// The settings screen: graphics quality with a check mark on the level in use, the volume slider,
// music on and off, the rate and privacy links, and the display and sound page. Opened from the
// main menu's Settings button and from the gameplay scene's pause panel; its Back returns there.
#include <string>

#include "content/SettingsScreen.h"
#include "frontend/Game_Setting.h"
#include "frontend/DeviceOptions.h"
#include "frontend/MenuPanelBuilder.h"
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

GameObject* BuildSettingsScreen(MenuPanelBuilder& ui, GameObject* backTo, const SettingsClicks& clicks) {
  GameObject* panel = ui.Screen("SettingsPanel", "SETTINGS");
  auto* settings = panel->AddComponent<Game_Setting>();
  clicks.GiveTo(*settings);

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
  // The slider starts at the stored master volume, so that opening the screen keeps it.
  Slider* volume = UiFactory::CreateSlider(panel, "soundBar", {kControlX, y + 22.f, 640.f, 20.f}, 0.f, 1.f,
                                           DeviceOptions::Current().volumes.master);
  volume->onValueChanged.AddCall(settings, "SetVolume");
  settings->soundBar = volume;

  y += 110.f;
  ui.Label(panel, "MusicLabel", {kLabelX, y, 240.f, kRowH}, "MUSIC", 28.f);
  ChoiceButton(ui, panel, "OnMusic", "ON", kControlX, y, settings);
  ChoiceButton(ui, panel, "OffMusic", "OFF", kControlX + 220.f, y, settings);

  y += 110.f;
  Button* display = ui.ButtonAt(panel, {kControlX, y, 420.f, kRowH}, {"btn_Display", "DISPLAY & SOUND"}, nullptr);
  MenuPanelBuilder::Closes(display, panel);
  MenuPanelBuilder::Opens(display, BuildDisplayPage(ui, panel, clicks));

  ui.Row(panel, {700.f, 620.f, 520.f, MenuPanelBuilder::kButtonHeight},
         {{"btn_Rate_Us", "RATE US"}, {"MMPrivacyPolicy", "PRIVACY"}}, settings, MenuButtonStyle::Quiet);
  Button* back = ui.BackButton(panel, nullptr, "Back");
  MenuPanelBuilder::Closes(back, panel);
  if (backTo) MenuPanelBuilder::Opens(back, backTo);

  // The controls page: its own screen, a sibling of this one.
  GameObject* controls = BuildControlsScreen(ui, panel, clicks);
  Button* toControls = ui.ButtonAt(panel, {kLabelX, 480.f, 240.f, kRowH}, {"btn_Controls", "CONTROLS"}, nullptr);
  MenuPanelBuilder::Closes(toControls, panel);
  MenuPanelBuilder::Opens(toControls, controls);
  return panel;
}

}  // namespace content
