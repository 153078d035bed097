// Sound reaches the device: SDL's "disk" driver writes what the device plays into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "app/desktop/AudioOutput.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class AudioOutputTest : public test::WorldTest {
protected:
  void SetUp() override {
    test::WorldTest::SetUp();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "5", 1);
    auto* src = world->Create("speaker")->AddComponent<AudioSource>();
    src->clip = AudioClip::Tone("beep", 440.f, 2.f);
    // Looping keeps the tone sounding through the waits, even past the clip's end.
    src->loop = true;
    src->Play();
    Run(1);  // the voice table reaches the mixer
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    std::remove(file.c_str());
    test::WorldTest::TearDown();
  }
  /// What the device has played so far.
  std::vector<float> Played() const {
    // The file is read as bare floats with no header, so the device must write float samples. A
    // partial sample at the end fails the read and is dropped, which allows reading during
    // playback.
    std::vector<float> pcm;
    std::ifstream g(file, std::ios::binary);
    float v;
    while (g.read(reinterpret_cast<char*>(&v), sizeof v)) pcm.push_back(v);
    return pcm;
  }
  // Root mean square of samples from up to, not including, to; an empty range gives 0. Samples 0.3
  // and -0.3 give 0.3, where a plain average would cancel to 0. The caller keeps to within
  // pcm.size().
  static double Rms(const std::vector<float>& pcm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
  }
  static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  // Named by process id, so test processes running side by side do not share a file.
  const std::string file = "/tmp/shiftform-audio-" + std::to_string(::getpid()) + ".raw";
};

TEST_F(AudioOutputTest, APlayingToneReachesTheDevice) {
  {
    desktop::AudioOutput out;
    ASSERT_TRUE(out.Open()) << "the disk driver needs no sound card";
    Wait(300);
    out.Close();
  }
  const std::vector<float> pcm = Played();
  ASSERT_GT(pcm.size(), 4096u);
  EXPECT_GT(Rms(pcm, 0, pcm.size()), 0.05) << "the tone was mixed into the device's stream";
}

TEST_F(AudioOutputTest, OpenedInTheBackgroundItKeepsTheMuteAskedMeanwhile) {
  desktop::AudioOutput out;
  out.SetMuted(true);  // the window had no focus when the first frame was up
  out.OpenInBackground();
  // Polls for at most about 5 s: 500 turns of 10 ms.
  for (int i = 0; i < 500 && !out.isOpen(); ++i) Wait(10);
  ASSERT_TRUE(out.isOpen()) << "the disk driver needs no sound card";
  Wait(300);
  // Samples written before unmuting. Silence still buffered can land after this mark, so the
  // loudness check below starts 2048 samples later.
  const size_t mutedEnd = Played().size();
  out.SetMuted(false);
  Wait(300);
  out.Close();
  EXPECT_FALSE(out.isOpen());

  const std::vector<float> pcm = Played();
  ASSERT_GT(mutedEnd, 2048u) << "a muted device still plays (silence)";
  // Leaves more than 2048 samples to measure once that margin is skipped.
  ASSERT_GT(pcm.size(), mutedEnd + 4096u);
  EXPECT_LT(Rms(pcm, 0, mutedEnd), 1e-4) << "muted from its first sample";
  EXPECT_GT(Rms(pcm, mutedEnd + 2048, pcm.size()), 0.05) << "heard once unmuted";
}

// Close follows at once, with no wait for isOpen, so the open may still be under way.
TEST_F(AudioOutputTest, ClosingWhileTheBackgroundOpenRunsWaitsForIt) {
  desktop::AudioOutput out;
  out.OpenInBackground();
  out.Close();  // the window closed after its first frame
  EXPECT_FALSE(out.isOpen());
  ASSERT_TRUE(out.Open()) << "the audio system was shut down cleanly and opens again";
  out.Close();
}

}  // namespace
}  // namespace sf
