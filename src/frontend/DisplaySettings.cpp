/*
 * Steps through the display choices and follows the volume sliders, editing the shared
 * DeviceOptions::Current in place. Each display button changes its choice and ends in
 * CommitDisplay, which applies, stores, logs and redraws the labels. SetVolumes applies and stores
 * on its own path and leaves the labels alone. RegisterMethods makes the public actions available
 * by name.
 */
#include "frontend/DisplaySettings.h"

#include <algorithm>
#include <string>

#include "frontend/DeviceOptions.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/kits/SoundManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

void SetTextIfSet(const sf::Ref<sf::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// Windowed leaves the switch for the shared return, which also gives a label to a value outside
// the three cases.
std::string ModeLabel(sf::WindowMode m) {
  switch (m) {
    case sf::WindowMode::Fullscreen: return "FULL SCREEN";
    case sf::WindowMode::Borderless: return "BORDERLESS";
    case sf::WindowMode::Windowed: break;
  }
  return "WINDOWED";
}

}  // namespace

void DisplaySettings::OnEnable() {
  ShowDisplay();
  // Read from the listener and the sound manager rather than from Current().volumes, because
  // Game_Setting changes those directly without recording it in DeviceOptions.
  const VolumeSet live{sf::AudioListener::volume(), sf::SoundManager::globalMusicVolume(),
                       sf::SoundManager::globalSoundsVolume(), sf::SoundManager::globalUISoundsVolume()};
  // The order must match volumeSliders and the fields array in SetVolumes, as all three are paired
  // by index.
  const float values[] = {live.master, live.music, live.effects, live.interface};
  // Filled without notification: if SetVolumes ran after the first slider, it would read the
  // others at their old positions and store them.
  for (size_t k = 0; k < volumeSliders.size(); ++k)
    if (volumeSliders[k]) volumeSliders[k]->SetValueWithoutNotify(values[k]);
}

void DisplaySettings::NextWindowMode() {
  Click();
  sf::DisplayMode& d = DeviceOptions::Current().display;
  d.mode = d.mode == sf::WindowMode::Windowed     ? sf::WindowMode::Fullscreen
           : d.mode == sf::WindowMode::Fullscreen ? sf::WindowMode::Borderless
                                                  : sf::WindowMode::Windowed;
  CommitDisplay();
}

void DisplaySettings::NextResolution() {
  Click();
  sf::DisplayMode& d = DeviceOptions::Current().display;
  const auto& list = DeviceOptions::kResolutions;
  auto it = std::find(list.begin(), list.end(), std::pair{d.width, d.height});
  // A size not in the list starts at the first entry, and the test order keeps ++it from running
  // on end(). So 1600 x 900 gives 1920 x 1080, while both 2560 x 1440 and an unlisted 1500 x 900
  // give 1280 x 720.
  it = (it == list.end() || ++it == list.end()) ? list.begin() : it;
  d.width = it->first;
  d.height = it->second;
  CommitDisplay();
}

void DisplaySettings::ToggleVsync() {
  Click();
  DeviceOptions::Current().display.vsync = !DeviceOptions::Current().display.vsync;
  CommitDisplay();
}

void DisplaySettings::NextFrameRateCap() {
  Click();
  // A reference into the shared options, so the assignment below is what CommitDisplay applies and
  // stores.
  int& cap = DeviceOptions::Current().display.frameRateCap;
  const auto& list = DeviceOptions::kFrameRateCaps;
  auto it = std::find(list.begin(), list.end(), cap);
  // Same stepping as for the resolutions: 60 gives 120, 144 wraps to 0, and an unlisted 75 also
  // gives 0.
  it = (it == list.end() || ++it == list.end()) ? list.begin() : it;
  cap = *it;
  CommitDisplay();
}

void DisplaySettings::SetVolumes() {
  VolumeSet& v = DeviceOptions::Current().volumes;
  float* fields[] = {&v.master, &v.music, &v.effects, &v.interface};
  // All four sliders are read whichever one moved, so a music slider standing at 0 has that
  // silence stored as well. A slider that is not set leaves its volume unchanged.
  for (size_t k = 0; k < volumeSliders.size(); ++k)
    if (volumeSliders[k]) *fields[k] = volumeSliders[k]->value();
  DeviceOptions::Current().ApplyVolumes();
  DeviceOptions::Current().Save();
}

void DisplaySettings::CommitDisplay() {
  const DeviceOptions& o = DeviceOptions::Current();
  o.ApplyDisplay();
  o.Save();
  sf::Debug::Log(std::string("Display: ") + sf::WindowModeName(o.display.mode) + " " + std::to_string(o.display.width) +
                 "x" + std::to_string(o.display.height) + ", vsync " + (o.display.vsync ? "on" : "off") +
                 ", frame-rate cap " + std::to_string(o.display.frameRateCap));
  // Comes after the change is in Current, which is where the labels are read from.
  ShowDisplay();
}

void DisplaySettings::ShowDisplay() {
  const sf::DisplayMode& d = DeviceOptions::Current().display;
  SetTextIfSet(windowModeText, ModeLabel(d.mode));
  SetTextIfSet(resolutionText, std::to_string(d.width) + " x " + std::to_string(d.height));
  SetTextIfSet(vsyncText, d.vsync ? "ON" : "OFF");
  SetTextIfSet(frameRateCapText, d.frameRateCap > 0 ? std::to_string(d.frameRateCap) + " FPS" : "NONE");
}

void DisplaySettings::RegisterMethods(sf::Methods<DisplaySettings>& m) {
  m.Add("NextWindowMode", &DisplaySettings::NextWindowMode);
  m.Add("NextResolution", &DisplaySettings::NextResolution);
  m.Add("ToggleVsync", &DisplaySettings::ToggleVsync);
  m.Add("NextFrameRateCap", &DisplaySettings::NextFrameRateCap);
  m.Add("SetVolumes", &DisplaySettings::SetVolumes);
}
