/*
 * Defines the rebindable rows and moves their keys and the look options between the binding table
 * and the preferences store. Load starts from the defaults and lays each usable stored value over
 * them, so a missing or bad entry costs only that one setting. Save writes all rows and options,
 * changed or not. Stored values arrive as entries with a kind and a text, and both are checked
 * before use.
 */
#include "frontend/ControlsSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/input/InputBindings.h"
#include "platform/store/PreferencesStore.h"

using sf::InputBindings;
using sf::LookOptions;

namespace {

using Entry = sf::PreferencesStore::Entry;
using Stored = std::map<std::string, Entry>;

std::string Figure(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The store's "controls." values by key. Read as entries, so that a value of the wrong kind is
// reported once, here, and not also by the store's typed getters.
Stored ReadStored() {
  Stored out;
  // rfind from position 0 can match only at the start of the key, which makes this a prefix test.
  for (Entry& e : sf::PreferencesStore::Shared().AllEntries())
    if (e.key.rfind(ControlsSettings::kPrefix, 0) == 0) out.emplace(e.key, std::move(e));
  return out;
}

void Warn(const std::string& key, const std::string& why, const std::string& used) {
  sf::Debug::LogWarning("Controls: stored " + key + " " + why + "; using " + used);
}

// A stored float within [lo, hi], else `fallback` (logged when a value was there but unusable).
float StoredFloat(const Stored& stored, const char* key, float lo, float hi, float fallback) {
  auto it = stored.find(key);
  if (it == stored.end()) return fallback;
  // The kind has to match as well: a number stored as an Int is reported and replaced by the
  // fallback.
  if (it->second.kind == sf::PreferencesStore::Kind::Float) {
    const float v = std::strtof(it->second.text.c_str(), nullptr);
    // Both limits are valid values: with a range of 0.1 to 5, 5 is kept and 5.1 gives the
    // fallback.
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
  }
  Warn(key, "\"" + it->second.text + "\" is not a number from " + Figure(lo) + " to " + Figure(hi), Figure(fallback));
  return fallback;
}

}  // namespace

const std::vector<ControlRow>& ControlsSettings::Rows() {
  // Built once and kept until the program ends, so the pointers FindRow returns stay valid. Each
  // id is part of a stored key name, so renaming one loses the key saved under it. The last number
  // picks the entry in the action's key list; for the two axes 0 is the minus side and 1 the plus
  // side.
  static const std::vector<ControlRow> rows = {
      {"Vertical+", "Forward / accelerate", "Vertical", 1},
      {"Vertical-", "Back / brake", "Vertical", 0},
      {"Horizontal-", "Turn left", "Horizontal", 0},
      {"Horizontal+", "Turn right", "Horizontal", 1},
      {"Fire1", "Fire", "Fire1", 0},
      {"Fire2", "Second fire / weapon", "Fire2", 0},
      {"e", "Robot to car", "e", 0},
      {"r", "Car to robot", "r", 0},
      {"f", "Car to flying car", "f", 0},
      {"t", "Flying car to car", "t", 0},
      {"c", "Next flight camera", "c", 0},
      {"1", "First person", "1", 0},
      {"2", "Third person", "2", 0},
      {"3", "Orbit camera", "3", 0},
      {"i", "Raise dog rig", "i", 0},
      {"m", "Lower dog rig", "m", 0},
      {"left shift", "Freeze camera pitch", "left shift", 0},
      {"escape", "Pause", "escape", 0},
  };
  return rows;
}

const ControlRow* ControlsSettings::FindRow(const std::string& id) {
  for (const ControlRow& r : Rows())
    if (r.id == id) return &r;
  return nullptr;
}

// The prefix is what lets ReadStored find the value again.
std::string ControlsSettings::StoreKey(const ControlRow& row) { return std::string(kPrefix) + "key." + row.id; }

std::string ControlsSettings::KeyOf(const ControlRow& row) {
  const sf::InputBinding* b = InputBindings::Find(row.action);
  // Gives an empty string when the action is unknown or has no such slot, so the key list is not
  // read past its end.
  return b && row.slot < b->keys.size() ? b->keys[row.slot] : std::string();
}

void ControlsSettings::Load() {
  const Stored stored = ReadStored();
  // Comes first so that rows without a stored key get their default, and a repeated Load does not
  // build on the previous table.
  InputBindings::ResetToDefaults();
  // Every row is stored together, so applying them in turn (each a swap at worst) rebuilds the
  // saved table; a bad row keeps its default key.
  for (const ControlRow& row : Rows()) {
    // If two rows were saved with their default keys exchanged, the first Rebind swaps both and
    // the second finds its key already in place.
    auto it = stored.find(StoreKey(row));
    if (it == stored.end()) continue;
    const Entry& e = it->second;
    // The kind is tested first, so a value that was not stored as a string never reaches Rebind.
    if (e.kind != sf::PreferencesStore::Kind::String ||
        InputBindings::Rebind(row.action, row.slot, e.text) == InputBindings::RebindResult::Rejected)
      Warn(e.key, "\"" + e.text + "\" is no key that can be bound", InputBindings::DisplayName(KeyOf(row)));
  }
  // Both start from the default options, so invertY keeps its default unless a usable value is
  // stored.
  LookOptions defaults, look;
  look.mouseSensitivity = StoredFloat(stored, kSensitivityKey, LookOptions::kMinSensitivity,
                                      LookOptions::kMaxSensitivity, defaults.mouseSensitivity);
  look.stickDeadZone = StoredFloat(stored, kDeadZoneKey, LookOptions::kMinDeadZone, LookOptions::kMaxDeadZone,
                                   defaults.stickDeadZone);
  if (auto it = stored.find(kInvertYKey); it != stored.end()) {
    const Entry& e = it->second;
    if (e.kind == sf::PreferencesStore::Kind::Int && (e.text == "0" || e.text == "1")) look.invertY = e.text == "1";
    else Warn(e.key, "\"" + e.text + "\" is not 0 or 1", "0");
  }
  InputBindings::SetLook(look);
}

bool ControlsSettings::Save() {
  sf::PreferencesStore& store = sf::PreferencesStore::Shared();
  for (const ControlRow& row : Rows()) store.SetString(StoreKey(row), KeyOf(row));
  const LookOptions& look = InputBindings::Look();
  store.SetFloat(kSensitivityKey, look.mouseSensitivity);
  store.SetFloat(kDeadZoneKey, look.stickDeadZone);
  store.SetInt(kInvertYKey, look.invertY ? 1 : 0);
  // The setters above come first, so one write covers them all; its result lets the caller report
  // a failure.
  return store.Save();
}
