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

using AudioOutputTest = test::WorldTest;

TEST_F(AudioOutputTest, APlayingToneReachesTheDevice) {
  const std::string file = "/tmp/shiftform-audio-" + std::to_string(::getpid()) + ".raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "5", 1);

  auto* src = world->Create("speaker")->AddComponent<AudioSource>();
  src->clip = AudioClip::Tone("beep", 440.f, 2.f);
  src->loop = true;
  src->Play();
  Run(1);  // the voice table reaches the mixer

  {
    desktop::AudioOutput out;
    ASSERT_TRUE(out.Open()) << "the disk driver needs no sound card";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    out.Close();
  }
  ::unsetenv("SDL_AUDIODRIVER");

  std::vector<float> pcm;
  {
    std::ifstream g(file, std::ios::binary);
    float v;
    while (g.read(reinterpret_cast<char*>(&v), sizeof v)) pcm.push_back(v);
  }
  std::remove(file.c_str());
  ASSERT_GT(pcm.size(), 4096u);
  double sum = 0;
  for (float v : pcm) sum += double(v) * v;
  EXPECT_GT(std::sqrt(sum / pcm.size()), 0.05) << "the tone was mixed into the device's stream";
}

}  // namespace
}  // namespace sf
