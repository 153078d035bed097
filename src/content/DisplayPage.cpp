// The settings screen's display and sound page: the window on the left, the volumes on the right.
#include <string>
#include <tuple>

#include "content/SettingsScreen.h"
#include "frontend/DisplaySettings.h"
#include "frontend/MenuPanelBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

constexpr float kRowH = MenuPanelBuilder::kButtonHeight;
constexpr float kFirstRow = 190.f;
// Both columns use the same rows, at y = 190, 280, 370 and 460, so a choice and a volume line up
// side by side.
constexpr float kRowStep = 90.f;

// A label fills the space up to its control: controlX - x is 260 for the display column and 220
// for the sound column.
struct Column {
  float x;         ///< left edge of the labels
  float controlX;  ///< left edge of the buttons and sliders
  float controlW;
};
constexpr Column kDisplay{70.f, 330.f, 270.f};
constexpr Column kSound{680.f, 900.f, 300.f};

}  // namespace

// Builds the panel and puts a DisplaySettings on it, which receives the button clicks and slider
// changes and holds references to the texts and sliders created below. `settings` is the screen
// that Back returns to.
GameObject* BuildDisplayPage(MenuPanelBuilder& ui, GameObject* settings, const SettingsClicks& clicks) {
  GameObject* panel = ui.Screen("DisplayPanel", "DISPLAY & SOUND");
  auto* page = panel->AddComponent<DisplaySettings>();
  clicks.GiveTo(*page);

  // Only the first entry spells out std::tuple; it fixes the element type for the second.
  for (const auto& [name, text, x] : {std::tuple{"DisplayHeading", "DISPLAY", kDisplay.x}, {"SoundHeading", "SOUND", kSound.x}}) {
    Text* heading = ui.Label(panel, name, {x, 110.f, 500.f, 50.f}, text, 30.f);
    heading->alignment = TextAlign::MiddleLeft;
    heading->color = MenuPanelBuilder::TitleColour();
  }

  struct Choice {
    const char* name;
    const char* label;
    // A pointer to member, so that one loop can fill four different text fields of the page.
    Ref<Text> DisplaySettings::*text;
  };
  const Choice choices[] = {{"NextWindowMode", "WINDOW", &DisplaySettings::windowModeText},
                            {"NextResolution", "RESOLUTION", &DisplaySettings::resolutionText},
                            {"ToggleVsync", "VSYNC", &DisplaySettings::vsyncText},
                            {"NextFrameRateCap", "FRAME-RATE CAP", &DisplaySettings::frameRateCapText}};
  float y = kFirstRow;
  for (const Choice& c : choices) {
    ui.Label(panel, std::string(c.label) + " label", {kDisplay.x, y, kDisplay.controlX - kDisplay.x, kRowH}, c.label)
        ->alignment = TextAlign::MiddleLeft;
    Button* b = ui.ButtonAt(panel, {kDisplay.controlX, y, kDisplay.controlW, kRowH}, {c.name, ""}, page);
    // The button is made with an empty caption; its Text goes to the page, into the field this row
    // names.
    page->*c.text = b->gameObject()->GetComponentInChildren<Text>(true);
    y += kRowStep;
  }

  const char* volumes[][2] = {{"masterVolume", "MASTER"}, {"musicVolume", "MUSIC"}, {"effectsVolume", "EFFECTS"},
                              {"interfaceVolume", "INTERFACE"}};
  y = kFirstRow;
  // The number of sliders comes from the page, so `volumes` needs at least that many rows, in the
  // same order as volumeSliders.
  for (size_t k = 0; k < page->volumeSliders.size(); ++k) {
    ui.Label(panel, std::string(volumes[k][1]) + " label", {kSound.x, y, kSound.controlX - kSound.x, kRowH}, volumes[k][1])
        ->alignment = TextAlign::MiddleLeft;
    Slider* s = UiFactory::CreateSlider(panel, volumes[k][0], {kSound.controlX, y + 22.f, kSound.controlW, 20.f}, 0.f, 1.f, 1.f);
    // The sliders share one handler, by name.
    s->onValueChanged.AddCall(page, "SetVolumes");
    page->volumeSliders[k] = s;
    y += kRowStep;
  }

  Button* back = ui.BackButton(panel, nullptr, "Back");
  // Back was given no target, so closing this page and opening the settings are added as two
  // separate steps.
  MenuPanelBuilder::Closes(back, panel);
  MenuPanelBuilder::Opens(back, settings);
  return panel;
}

}  // namespace content
