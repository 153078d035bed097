/*
 * Keeps the profile in memory and mirrors it to the shared preferences store. Instance() fills the
 * record through Load(); after that, getters read only memory, while each setter changes its field
 * and calls Save(), which writes the whole record. Reset() goes the other way: it clears the store
 * first and then reloads the record from it.
 */
#include "profile/Preferences.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Reachability.h"
#include "platform/net/WebFetch.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "profile/ProfileSaveWatch.h"

namespace {

std::unique_ptr<Preferences>& Slot() {
  static std::unique_ptr<Preferences> slot;
  return slot;
}

sf::PreferencesStore& Store() { return sf::PreferencesStore::Shared(); }

}  // namespace

Preferences* Preferences::Instance() {
  auto& slot = Slot();
  if (!slot) {
    // The constructor is private, so std::make_unique could not call it; the slot owns the record
    // from here on.
    slot.reset(new Preferences());
    slot->Load();
  }
  return slot.get();
}

// Destroys the record, so a pointer kept from an earlier Instance() call dangles.
void Preferences::DropInstanceForTests() { Slot().reset(); }

// The defaults repeat the field initialisers in the class; change both together, or a new record
// and a loaded one will disagree.
void Preferences::Load() {
  sf::PreferencesStore& s = Store();
  _levelSelected = s.GetInt("level", 1);
  _levelUnlock = s.GetInt("levelUnlock", 1);
  _score = s.GetInt("score", 0);
  _rateUs = s.GetInt("rateUs", 0);
  _control = s.GetInt("control", 1);
  _coins = s.GetInt("coins", 0);
  _unlockedItems = s.GetString("unlockedItems", "0");
  _itemselected = s.GetInt("itemselected", 0);
  _freeModeVideo = s.GetInt("freeModeVideo", 0);
  _gameMode = s.GetInt("gameMode", 0);
  _1stPack = s.GetInt("1stPack", 0);
  _2ndPack = s.GetInt("2ndPack", 0);
  _3rdPack = s.GetInt("3rdPack", 0);
}

// Each key must be spelled as in Load(): a mismatch would store the value under one name and read
// back the default of the other.
void Preferences::Save() {
  sf::PreferencesStore& s = Store();
  s.SetInt("level", _levelSelected);
  s.SetInt("levelUnlock", _levelUnlock);
  s.SetInt("score", _score);
  s.SetInt("rateUs", _rateUs);
  s.SetInt("control", _control);
  s.SetInt("coins", _coins);
  s.SetString("unlockedItems", _unlockedItems);
  s.SetInt("itemselected", _itemselected);
  s.SetInt("freeModeVideo", _freeModeVideo);
  s.SetInt("gameMode", _gameMode);
  s.SetInt("1stPack", _1stPack);
  s.SetInt("2ndPack", _2ndPack);
  s.SetInt("3rdPack", _3rdPack);
  // A refused commit keeps the values in memory and pending in the store; the watch tells the
  // player and retries until the disk takes them.
  if (!s.Save()) ProfileSaveWatch::SaveFailed();
}

// A dot anywhere in the key counts. None of the thirteen profile keys has one; a profile key with
// a dot would survive Reset().
bool Preferences::IsDeviceOptionKey(const std::string& key) { return key.find('.') != std::string::npos; }

void Preferences::Reset() {
  sf::PreferencesStore& s = Store();
  // The computer's own options (window, volumes, controls) are not part of the profile.
  struct Kept {
    sf::PreferencesStore::Entry entry;
    int32_t i;
    float f;
  };
  // The entries are copied out before DeleteAll(), which would take them too. Each is read both as
  // int and as float; its kind decides below which reading is written back.
  std::vector<Kept> kept;
  for (auto& e : s.AllEntries())
    if (IsDeviceOptionKey(e.key)) kept.push_back({e, s.GetInt(e.key), s.GetFloat(e.key)});
  s.DeleteAll();
  for (const auto& [e, i, f] : kept) {
    switch (e.kind) {
      case sf::PreferencesStore::Kind::Int: s.SetInt(e.key, i); break;
      case sf::PreferencesStore::Kind::Float: s.SetFloat(e.key, f); break;
      case sf::PreferencesStore::Kind::String: s.SetString(e.key, e.text); break;
    }
  }
  s.Save();
  // Replaces the old values still in the record; otherwise the next setter would write them all
  // back to the store.
  Load();
}

// In each setter the field changes before Save(), because Save() writes the fields. Every call
// commits, so three changes in a row mean three commits.
void Preferences::SetLevel(int value) { _levelSelected = value; Save(); }
void Preferences::SetLevelUnlock(int value) { _levelUnlock = value; Save(); }
void Preferences::SetScore(int value) { _score = value; Save(); }
void Preferences::SetRateUs(int value) { _rateUs = value; Save(); }
void Preferences::SetControl(int value) { _control = value; Save(); }
void Preferences::SetCoins(int value) { _coins = value; Save(); }
void Preferences::SetUnlockedItems(const std::string& value) { _unlockedItems = value; Save(); }
void Preferences::SetItemselected(int value) { _itemselected = value; Save(); }
void Preferences::SetFreeModeVideo(int value) { _freeModeVideo = value; Save(); }
void Preferences::SetGameMode(int value) { _gameMode = value; Save(); }
void Preferences::SetFirstPack(int value) { _1stPack = value; Save(); }
void Preferences::SetSecondPack(int value) { _2ndPack = value; Save(); }
void Preferences::SetThirdPack(int value) { _3rdPack = value; Save(); }

// Walks the list piece by piece through a view, without copying it. For "0,3,12" and index 12 it
// drops "0,", then "3,", and matches "12".
bool Preferences::IsItemUnlocked(int index) const {
  const std::string wanted = std::to_string(index);
  std::string_view rest = _unlockedItems;
  while (true) {
    size_t comma = rest.find(',');
    // Without a further comma, substr runs to the end, so the last piece is compared before the
    // search gives up.
    if (rest.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

void Preferences::UnlockItem(int index) { SetUnlockedItems(_unlockedItems + "," + std::to_string(index)); }

bool Preferences::CheckInternetConnectivity() { return sf::Reachability::IsReachable(); }

bool Preferences::IsInternetAvailable() {
  const std::string url = sf::DeploymentSettings::Current().webProbeUrl;
  sf::WebFetchOptions options;
  options.connectTimeoutMs = 5000;
  options.totalTimeoutMs = 10000;
  const sf::WebProbeResult r = sf::WebFetch::Probe(url, options);  // the response is closed inside
  // An error status is still a response and is judged by the range below; only silence throws.
  if (!r.responded())
    throw std::runtime_error("The web probe of \"" + url + "\" got no response: " + r.error);
  return r.status >= 200 && r.status <= 298;
}
