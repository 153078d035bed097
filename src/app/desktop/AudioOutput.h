#pragma once
// Sound out of the speakers: an SDL audio device whose callback pulls mixed samples from the
// game's AudioMixer. Without a sound device (a server, a test under Xvfb) it logs once and the
// game plays on silently.
#include <mutex>
#include <thread>

namespace sf::desktop {

class AudioOutput {
public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Opens the default device at the mixer's rate; false (logged) when there is none.
  bool Open();
  /// Open() on a worker thread: finding the device can take a tenth of a second (SDL tries every
  /// sound system it knows), which the frames must not wait for. SetMuted() meanwhile is kept
  /// and applied when the device is open; Close() waits for the open to end.
  void OpenInBackground();
  void Close();
  /// A device is open (false while a background open is still under way).
  bool isOpen() const;
  /// Silences the device (the window lost the focus) without stopping the game's sounds.
  void SetMuted(bool muted);

private:
  mutable std::mutex mutex_;  // guards device_ and muted_ against the opening thread
  unsigned device_ = 0;       // SDL_AudioDeviceID
  bool muted_ = false;
  bool subsystemUp_ = false;  // only the opening thread (or Close, after it) touches it
  std::thread opener_;
};

}  // namespace sf::desktop
