/*
 * Applies the graphics quality, the overall volume and the music switch. Quality and music go
 * through btnclick by button name, the slider through SetVolume. Start selects high quality, then
 * lets changeaccur decide whether the store or the slider supplies the volume.
 */
#include "frontend/Game_Setting.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/kits/SoundManager.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Slider.h"

void Game_Setting::Start() {
  btnclick("btnHigh");
  if (changeaccur) {
    // With nothing stored, the listener's present volume is the fallback and so stays as it is.
    const float stored = sf::PreferencesStore::Shared().GetFloat(kSoundKey, sf::AudioListener::volume());
    sf::AudioListener::setVolume(stored);
    if (soundBar) soundBar->SetValueWithoutNotify(stored);
  } else if (soundBar) {
    sf::AudioListener::setVolume(soundBar->value());
  }
}

void Game_Setting::btnclick(const std::string& name) {
  // The order must match kQualityLevels and checkedd, since the row found here indexes both:
  // "btnMid" is row 1, giving level 4 and only the second check mark.
  const char* names[] = {"btnLow", "btnMid", "btnHigh"};
  for (size_t row = 0; row < kQualityLevels.size(); ++row) {
    if (name != names[row]) continue;
    sf::GraphicsQuality::SetLevel(kQualityLevels[row]);
    for (size_t k = 0; k < checkedd.size(); ++k) SetActiveIfSet(checkedd[k], k == row);
    return;
  }
  if (name == "OnMusic") {
    sf::SoundManager::setGlobalMusicVolume(1.f);
    sf::SoundManager::setGlobalUISoundsVolume(1.f);
  } else if (name == "OffMusic") {
    sf::SoundManager::setGlobalMusicVolume(0.f);
    sf::SoundManager::setGlobalUISoundsVolume(1.f);
  }
}

void Game_Setting::SetVolume() {
  if (soundBar) sf::AudioListener::setVolume(soundBar->value());
  // Stores what the listener holds, so without a slider the present volume is written.
  sf::PreferencesStore::Shared().SetFloat(kSoundKey, sf::AudioListener::volume());
  changeaccur = true;
}

void Game_Setting::RegisterMethods(sf::Methods<Game_Setting>& m) {
  m.Add("btnclick", &Game_Setting::btnclick);
  m.Add("SetVolume", &Game_Setting::SetVolume);
}
