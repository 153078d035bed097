/*
 * Runs the page on which keys and look options are changed. Listen records a row id and starts a
 * key capture; Update polls for the captured key, rebinds the row, saves and reports the outcome.
 * The toggle and the sliders go through ChangeLook, which applies and saves an edited copy.
 * Refresh reads the values back from InputBindings, so the page shows what the table holds and not
 * what was asked for.
 */
#include "frontend/ControlsPage.h"

#include <cstdio>
#include <functional>

#include "frontend/ControlsSettings.h"
#include "platform/core/Debug.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using sf::InputBindings;

namespace {

std::string Figure(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

std::string ControlsPage::RowLabel(size_t row) {
  // at() throws std::out_of_range for a row past the end; Refresh stays within the list.
  const ControlRow& r = ControlsSettings::Rows().at(row);
  return r.label + ": " + InputBindings::DisplayName(ControlsSettings::KeyOf(r));
}

void ControlsPage::OnEnable() {
  listening_.clear();
  if (status) status->text = "Press an action, then its new key.";
  Refresh();
}

void ControlsPage::OnDisable() {
  // A wait still open when the page is hidden is ended here, because Update may not run again to
  // end the capture.
  if (!listening_.empty()) InputBindings::EndKeyCapture();
  listening_.clear();
}

void ControlsPage::Listen(const std::string& id) {
  const ControlRow* row = ControlsSettings::FindRow(id);
  if (!row) return;
  Click();
  listening_ = id;
  InputBindings::BeginKeyCapture();
  if (status) status->text = "Press the new key for " + row->label + " (Escape keeps the old one).";
}

void ControlsPage::Update() {
  if (listening_.empty()) return;
  const std::string key = InputBindings::TakeCapturedKey();
  if (key.empty()) return;
  InputBindings::EndKeyCapture();
  const ControlRow* row = ControlsSettings::FindRow(listening_);
  // Cleared only after the lookup that needs the id, and before any return below, so one capture
  // serves one row.
  listening_.clear();
  if (!row) return;
  std::string line;
  if (key == "escape") {
    line = row->label + " keeps " + InputBindings::DisplayName(ControlsSettings::KeyOf(*row)) + ".";
  } else {
    // Read before Rebind changes the table, since the refusal and swap messages name the key the
    // row had.
    const std::string old = ControlsSettings::KeyOf(*row);
    std::string other;
    switch (InputBindings::Rebind(row->action, row->slot, key, &other)) {
      case InputBindings::RebindResult::Rejected:
        // A name that KeyFromName knows is a real key that was refused; an unknown name is
        // reported as one that cannot be bound.
        line = InputBindings::DisplayName(key) + (sf::KeyFromName(key) ? " is kept for the menus; " : " cannot be bound; ") +
               row->label + " keeps " + InputBindings::DisplayName(old) + ".";
        break;
      case InputBindings::RebindResult::Swapped:
        line = row->label + ": " + InputBindings::DisplayName(key) + " (swapped: " + other + " is on " +
               InputBindings::DisplayName(old) + " now).";
        break;
      case InputBindings::RebindResult::Bound:
      case InputBindings::RebindResult::Unchanged:
        line = row->label + ": " + InputBindings::DisplayName(key) + ".";
        break;
    }
    // A failed save does not undo the rebind: the new key stays in the table and the status line
    // carries the warning.
    if (!ControlsSettings::Save()) line += " Not saved: the preferences cannot be written.";
  }
  sf::Debug::Log("Controls: " + line);
  if (status) status->text = line;
  Refresh();
}

void ControlsPage::ChangeLook(const std::function<void(sf::LookOptions&)>& change) {
  // Starts from the current options, so changing one field carries the others over.
  sf::LookOptions look = InputBindings::Look();
  change(look);
  InputBindings::SetLook(look);
  ControlsSettings::Save();
  Refresh();
}

void ControlsPage::ToggleInvertY() {
  Click();
  ChangeLook([](sf::LookOptions& l) { l.invertY = !l.invertY; });
}

void ControlsPage::SetSensitivity() {
  if (sensitivity) ChangeLook([v = sensitivity->value()](sf::LookOptions& l) { l.mouseSensitivity = v; });
}

void ControlsPage::SetDeadZone() {
  if (deadZone) ChangeLook([v = deadZone->value()](sf::LookOptions& l) { l.stickDeadZone = v; });
}

void ControlsPage::ResetDefaults() {
  Click();
  InputBindings::ResetToDefaults();
  InputBindings::SetLook({});
  ControlsSettings::Save();
  if (status) status->text = "Every key and option is back to its default.";
  Refresh();
}

void ControlsPage::Refresh() {
  // Label k belongs to row k, and the loop stops at the shorter list, so a page may show fewer
  // labels than there are rows.
  for (size_t k = 0; k < rowTexts.size() && k < ControlsSettings::Rows().size(); ++k)
    if (rowTexts[k]) rowTexts[k]->text = RowLabel(k);
  const sf::LookOptions& look = InputBindings::Look();
  if (invertText) invertText->text = std::string("INVERT Y: ") + (look.invertY ? "ON" : "OFF");
  // Set without notifying, since a notification could lead back through SetSensitivity to another
  // save and another Refresh.
  if (sensitivity) sensitivity->SetValueWithoutNotify(look.mouseSensitivity);
  if (deadZone) deadZone->SetValueWithoutNotify(look.stickDeadZone);
  if (sensitivityText) sensitivityText->text = "MOUSE SENSITIVITY " + Figure(look.mouseSensitivity);
  if (deadZoneText) deadZoneText->text = "STICK DEAD ZONE " + Figure(look.stickDeadZone);
}

void ControlsPage::RegisterMethods(sf::Methods<ControlsPage>& m) {
  m.Add("Listen", &ControlsPage::Listen);
  m.Add("ToggleInvertY", &ControlsPage::ToggleInvertY);
  m.Add("SetSensitivity", &ControlsPage::SetSensitivity);
  m.Add("SetDeadZone", &ControlsPage::SetDeadZone);
  m.Add("ResetDefaults", &ControlsPage::ResetDefaults);
}
