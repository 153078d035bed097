#pragma once
// The controls page of the settings screen: a button per rebindable key (press it, then the new
// key; Escape cancels the wait), mouse sensitivity and stick dead zone sliders, invert Y, and
// "Reset to defaults". Every change goes to the binding table at once and is stored
// (ControlsSettings). A key another action had is swapped onto that action, and the status line
// says so; a key kept for the menus is refused there.
#include <functional>
#include <string>
#include <vector>

#include "frontend/MenuScreen.h"

namespace sf {
struct LookOptions;
class Slider;
class Text;
}  // namespace sf

class ControlsPage : public sf::BehaviourOf<ControlsPage, MenuScreen> {
public:
  std::vector<sf::Ref<sf::Text>> rowTexts;  ///< the row buttons' labels, in ControlsSettings::Rows() order
  sf::Ref<sf::Text> status;                 ///< one line: what to press, or what the last press did
  sf::Ref<sf::Text> invertText;             ///< the invert Y button's label
  sf::Ref<sf::Slider> sensitivity;          ///< mouse sensitivity, 0.1..5
  sf::Ref<sf::Slider> deadZone;             ///< stick dead zone, 0..0.6
  sf::Ref<sf::Text> sensitivityText;        ///< "MOUSE SENSITIVITY 1.00"
  sf::Ref<sf::Text> deadZoneText;           ///< "STICK DEAD ZONE 0.15"

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Waits for the next key for the row `id` (ControlRow::id).
  void Listen(const std::string& id);
  void ToggleInvertY();
  void SetSensitivity();
  void SetDeadZone();
  /// The shipped keys and look options, stored.
  void ResetDefaults();

  /// "Fire: Left Ctrl" for one row.
  static std::string RowLabel(size_t row);

  static void RegisterMethods(sf::Methods<ControlsPage>& m);

private:
  /// Applies `change` to the look options, stores them and shows them.
  void ChangeLook(const std::function<void(sf::LookOptions&)>& change);
  void Refresh();
  std::string listening_;  ///< row id waiting for a key, "" when none
};
