#pragma once
// The player's controls, kept in the preferences store under keys of their own, all beginning
// with "controls." so that they never meet the profile's keys and survive a profile reset:
//   "controls.key.<row>"          (string) the key of one row of the controls page, by key name
//                                 ("e", "left ctrl"); <row> is the action, with "-" or "+" for
//                                 the two directions of a movement axis ("Horizontal-")
//   "controls.mouseSensitivity"   (float) 0.1..5, default 1
//   "controls.invertY"            (int) 0 or 1, default 0
//   "controls.stickDeadZone"      (float) 0..0.6, default 0.15
// Load() runs at start; a stored value that is not a key that can be bound, or out of range,
// keeps its default and logs one warning naming the key and what was used instead.
#include <cstddef>
#include <string>
#include <vector>

/// One rebindable key of the controls page.
struct ControlRow {
  std::string id;      ///< store key suffix and button name: "Fire1", "Horizontal-"
  std::string label;   ///< for the player: "Fire"
  std::string action;  ///< the binding table's action
  size_t slot = 0;     ///< place in the action's keys
};

class ControlsSettings {
public:
  static constexpr const char* kPrefix = "controls.";
  static constexpr const char* kSensitivityKey = "controls.mouseSensitivity";
  static constexpr const char* kInvertYKey = "controls.invertY";
  static constexpr const char* kDeadZoneKey = "controls.stickDeadZone";

  /// Every row of the controls page, in page order: one per action of the controls table.
  static const std::vector<ControlRow>& Rows();
  /// The row with this id, or nullptr.
  static const ControlRow* FindRow(const std::string& id);
  /// "controls.key.<id>".
  static std::string StoreKey(const ControlRow& row);
  /// The key a row has now, by name ("left ctrl").
  static std::string KeyOf(const ControlRow& row);

  /// Sets the binding table and look options from the shipped defaults, then from the store.
  static void Load();
  /// Writes every row and look option to the store and commits; false (logged by the store)
  /// when the commit failed and the values stay pending.
  static bool Save();
};
