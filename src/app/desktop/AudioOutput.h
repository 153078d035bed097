#pragma once
// Sound out of the speakers: an SDL audio device whose callback pulls mixed samples from the
// game's AudioMixer. Without a sound device (a server, a test under Xvfb) it logs once and the
// game plays on silently.
namespace sf::desktop {

class AudioOutput {
public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Opens the default device at the mixer's rate; false (logged) when there is none.
  bool Open();
  void Close();
  bool isOpen() const { return device_ != 0; }
  /// Silences the device (the window lost the focus) without stopping the game's sounds.
  void SetMuted(bool muted);

private:
  unsigned device_ = 0;  // SDL_AudioDeviceID
  bool subsystemUp_ = false;
};

}  // namespace sf::desktop
