// The controls page "ControlsPanel": a button per rebindable key in three columns, the mouse
// sensitivity and stick dead zone sliders, invert Y, the status line and "Reset to defaults".
// Opened from the settings screen; its Back returns there.
#include <string>

#include "content/SettingsScreen.h"
#include "frontend/MenuPanelBuilder.h"
#include "frontend/ControlsPage.h"
#include "frontend/ControlsSettings.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

// Six rows from 110 in steps of 54 end at 434, and the third column ends at 60 + 800 + 380 = 1240,
// inside the 1280 wide frame.
constexpr int kRowsPerColumn = 6;
constexpr float kColumnX = 60.f, kColumnW = 380.f, kColumnStep = 400.f;
constexpr float kTop = 110.f, kRowH = 46.f, kRowStep = 54.f;

}  // namespace

// Every control reports to the ControlsPage on the panel, which also keeps the labels and sliders
// it has to refresh. With a null backTo, Back closes the page and opens nothing.
GameObject* BuildControlsScreen(MenuPanelBuilder& ui, GameObject* backTo, const SettingsClicks& clicks) {
  GameObject* panel = ui.Screen("ControlsPanel", "CONTROLS");
  auto* page = panel->AddComponent<ControlsPage>();
  clicks.GiveTo(*page);

  const auto& rows = ControlsSettings::Rows();
  for (size_t k = 0; k < rows.size(); ++k) {
    // Rows fill a column downwards before moving right: k = 7 gives column 1, row 1, so x = 460
    // and y = 164.
    const float x = kColumnX + static_cast<float>(k / kRowsPerColumn) * kColumnStep;
    const float y = kTop + static_cast<float>(k % kRowsPerColumn) * kRowStep;
    // No target is passed here because the next line adds the call by hand, with the row's id as
    // its argument.
    Button* b = ui.ButtonAt(panel, {x, y, kColumnW, kRowH}, {"Bind_" + rows[k].id, ControlsPage::RowLabel(k)}, nullptr);
    b->onClick.AddCall(page, "Listen", std::string(rows[k].id));
    // Filled in the order of Rows(), so rowTexts[k] is the label of row k.
    page->rowTexts.emplace_back(b->gameObject()->GetComponentInChildren<Text>(true));
  }

  // This is 444, just below a full column, so changing kRowsPerColumn moves the sliders and the
  // status line with it.
  const float y = kTop + kRowsPerColumn * kRowStep + 10.f;
  page->sensitivityText = ui.Label(panel, "SensitivityLabel", {kColumnX, y, kColumnW, 30.f}, "MOUSE SENSITIVITY", 20.f);
  page->sensitivity = UiFactory::CreateSlider(panel, "mouseSensitivity", {kColumnX, y + 38.f, kColumnW, 18.f},
                                              LookOptions::kMinSensitivity, LookOptions::kMaxSensitivity,
                                              InputBindings::Look().mouseSensitivity);
  // Connected after the slider has its starting value, so building the page does not call
  // SetSensitivity.
  page->sensitivity->onValueChanged.AddCall(page, "SetSensitivity");
  const float x2 = kColumnX + kColumnStep;
  page->deadZoneText = ui.Label(panel, "DeadZoneLabel", {x2, y, kColumnW, 30.f}, "STICK DEAD ZONE", 20.f);
  page->deadZone = UiFactory::CreateSlider(panel, "stickDeadZone", {x2, y + 38.f, kColumnW, 18.f},
                                           LookOptions::kMinDeadZone, LookOptions::kMaxDeadZone,
                                           InputBindings::Look().stickDeadZone);
  page->deadZone->onValueChanged.AddCall(page, "SetDeadZone");
  Button* invert = ui.ButtonAt(panel, {kColumnX + 2 * kColumnStep, y, kColumnW, kRowH}, {"ToggleInvertY", "INVERT Y"}, page);
  page->invertText = invert->gameObject()->GetComponentInChildren<Text>(true);

  // The width of 1180 spans all three columns, from 60 to 1240.
  page->status = ui.Label(panel, "Status", {kColumnX, y + 72.f, 3 * kColumnStep - 20.f, 34.f}, "", 20.f);
  ui.ButtonAt(panel, {960.f, 626.f, 290.f, MenuPanelBuilder::kButtonHeight}, {"ResetDefaults", "RESET TO DEFAULTS"}, page,
              MenuButtonStyle::Danger);
  Button* back = ui.BackButton(panel, nullptr, "Back");
  MenuPanelBuilder::Closes(back, panel);
  if (backTo) MenuPanelBuilder::Opens(back, backTo);
  return panel;
}

}  // namespace content
