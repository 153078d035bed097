#pragma once
// A world with a clean mixer and listener, and a way to hear what it would play.
#include <cmath>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace sf::test {

class AudioWorldTest : public WorldTest {
protected:
  AudioWorldTest() { AudioMixer::Global().Reset(); }
  ~AudioWorldTest() override {
    world.reset();
    AudioMixer::Global().Reset();
  }

  struct Heard {
    double left = 0.0, right = 0.0;  // RMS per channel
  };
  /// Mixes `frames` frames and returns the RMS of each channel. Gains glide over one block
  /// after a change, so a test that changed something mixes a settling block first.
  static Heard Listen(int frames = 4410, bool settle = true) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    if (settle) AudioMixer::Global().Mix(buf.data(), 256);
    AudioMixer::Global().Mix(buf.data(), frames);
    Heard h;
    for (int i = 0; i < frames; ++i) {
      h.left += static_cast<double>(buf[2 * i]) * buf[2 * i];
      h.right += static_cast<double>(buf[2 * i + 1]) * buf[2 * i + 1];
    }
    h.left = std::sqrt(h.left / frames);
    h.right = std::sqrt(h.right / frames);
    return h;
  }
};

}  // namespace sf::test
