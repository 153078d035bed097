/*
 * Loads, stores and applies the display and sound choices, with one shared copy for the run. Load
 * passes each key through an OptionReader and builds a fresh value; StartUp puts that value into
 * Current and pushes the volumes out. Save writes the whole copy back to the store. StartUp does
 * not call ApplyDisplay, so loading alone changes no window.
 */
#include "frontend/DeviceOptions.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/kits/SoundManager.h"
#include "platform/store/PreferencesStore.h"

namespace {

using Kind = sf::PreferencesStore::Kind;

// Reads one stored option. Missing: counted, no value. Of another kind or refused by `valid`:
// one warning, no value.
class OptionReader {
public:
  // Takes one snapshot of the stored entries. Find searches it for an entry's kind and text, while
  // the numbers are read from the store itself.
  OptionReader() : entries_(sf::PreferencesStore::Shared().AllEntries()) {}

  // The pointer leads into entries_, so it is good only while this reader lives. A miss is counted
  // for the single log line at the end of Load.
  const sf::PreferencesStore::Entry* Find(const char* key) {
    for (const auto& e : entries_)
      if (e.key == key) return &e;
    ++missing_;
    return nullptr;
  }
  void Refuse(const sf::PreferencesStore::Entry& e, const std::string& fallback) {
    sf::Debug::LogWarning("Stored option " + e.key + " = '" + e.text + "' (" + sf::PreferencesStore::KindName(e.kind) +
                          ") is not valid; using " + fallback + " (pick it again on the settings page)");
  }
  // The stored int when it is there and good; nullopt otherwise.
  template <class Valid>
  std::optional<int> Int(const char* key, int fallback, Valid valid) {
    const auto* e = Find(key);
    if (!e) return std::nullopt;
    const int v = sf::PreferencesStore::Shared().GetInt(key, fallback);
    // An entry of another kind is refused even when the number GetInt returned would pass valid.
    if (e->kind == Kind::Int && valid(v)) return v;
    Refuse(*e, std::to_string(fallback));
    return std::nullopt;
  }
  float Volume(const char* key, float fallback) {
    const auto* e = Find(key);
    if (!e) return fallback;
    const float v = sf::PreferencesStore::Shared().GetFloat(key, fallback);
    // NaN and the infinities are refused along with anything outside 0 to 1. Both ends are
    // accepted, so a stored 0 stays a silent volume.
    if (e->kind == Kind::Float && std::isfinite(v) && v >= 0.f && v <= 1.f) return v;
    Refuse(*e, std::to_string(fallback));
    return fallback;
  }
  int missing() const { return missing_; }

private:
  std::vector<sf::PreferencesStore::Entry> entries_;
  int missing_ = 0;
};

}  // namespace

DeviceOptions DeviceOptions::Load() {
  DeviceOptions o;
  const DeviceOptions defaults;
  OptionReader r;
  if (const auto* e = r.Find(kWindowModeKey)) {
    // Parsing writes into a local, so a text that fails to parse cannot disturb the default
    // already in o.
    sf::WindowMode mode = defaults.display.mode;
    if (e->kind == Kind::String && sf::ParseWindowMode(e->text, mode))
      o.display.mode = mode;
    else
      r.Refuse(*e, sf::WindowModeName(defaults.display.mode));
  }
  const auto side = [](int v) { return v >= kMinSide && v <= kMaxSide; };
  const auto w = r.Int(kWidthKey, defaults.display.width, side);
  const auto h = r.Int(kHeightKey, defaults.display.height, side);
  // A size is one choice: half of it alone is not kept.
  if (w && h) {
    // With a stored width of 1920 and a height of 100, the height is refused with a warning and
    // both sides keep their defaults.
    o.display.width = *w;
    o.display.height = *h;
  }
  // Int gives nullopt for a missing and for a refused value alike, so vsync is on in both cases. A
  // stored 2 is refused rather than read as on.
  o.display.vsync = r.Int(kVsyncKey, 1, [](int v) { return v == 0 || v == 1; }).value_or(1) == 1;
  // The range is wider than the settings page's list: a stored cap of 75 is kept although no
  // button step offers it.
  o.display.frameRateCap = r.Int(kFrameRateCapKey, 0, [](int v) { return v >= 0 && v <= 1000; }).value_or(0);
  o.volumes.master = r.Volume(kMasterKey, defaults.volumes.master);
  o.volumes.music = r.Volume(kMusicKey, defaults.volumes.music);
  o.volumes.effects = r.Volume(kEffectsKey, defaults.volumes.effects);
  o.volumes.interface = r.Volume(kInterfaceKey, defaults.volumes.interface);
  // Refused values are not in this count, since Find did find them. An empty store gives 9.
  if (r.missing() > 0)
    sf::Debug::Log("Display and sound options: " + std::to_string(r.missing()) +
                   " not stored yet, those take their defaults");
  return o;
}

// Writes all nine keys whichever choice changed, so defaults taken for missing or refused entries
// become stored values here.
void DeviceOptions::Save() const {
  sf::PreferencesStore& s = sf::PreferencesStore::Shared();
  s.SetString(kWindowModeKey, sf::WindowModeName(display.mode));
  s.SetInt(kWidthKey, display.width);
  s.SetInt(kHeightKey, display.height);
  s.SetInt(kVsyncKey, display.vsync ? 1 : 0);
  s.SetInt(kFrameRateCapKey, display.frameRateCap);
  s.SetFloat(kMasterKey, volumes.master);
  s.SetFloat(kMusicKey, volumes.music);
  s.SetFloat(kEffectsKey, volumes.effects);
  s.SetFloat(kInterfaceKey, volumes.interface);
  s.Save();  // a failure is logged by the store, which keeps the values and retries
}

void DeviceOptions::ApplyDisplay() const {
  if (sf::WindowControl* w = sf::WindowControl::Current()) w->Apply(display);
}

void DeviceOptions::ApplyVolumes() const {
  sf::AudioListener::setVolume(volumes.master);
  sf::SoundManager::setGlobalMusicVolume(volumes.music);
  sf::SoundManager::setGlobalSoundsVolume(volumes.effects);
  sf::SoundManager::setGlobalUISoundsVolume(volumes.interface);
}

// Holds the plain defaults until StartUp assigns the loaded values.
DeviceOptions& DeviceOptions::Current() {
  static DeviceOptions current;
  return current;
}

void DeviceOptions::StartUp() {
  // Assigns into the shared object, so references taken from Current earlier see the loaded
  // choices too.
  Current() = Load();
  Current().ApplyVolumes();
}
