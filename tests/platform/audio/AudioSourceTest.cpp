/*
 * Plays sources in a test world and checks both what the global mixer puts out and what the
 * sources report. A test changes a source or the listener, calls Run so that a frame carries the
 * change to the mixer, and then measures the output with Listen or a direct Mix. Run steps frames
 * of 1/60 s, or 735 samples at 44100 Hz, which the expected times are built on. The mixer and the
 * listener's settings are shared by all sources, so a test that counts voices depends on the
 * fixture's reset. The last test mixes from a second thread while the game side adds and removes
 * voices.
 */
#include <atomic>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/core/Time.h"

using namespace sf;

namespace {

// A 440 Hz sine of peak 0.5: RMS 0.5 / sqrt(2) on each channel at full volume.
constexpr double kToneRms = 0.35355;

class AudioSourceTest : public test::AudioWorldTest {
protected:
  // Sets the clip before Play, which needs it. Pass play = false when other fields must be set
  // before the sound starts, or when only one-shots are wanted.
  AudioSource* Make(const char* name, std::shared_ptr<const AudioClip> c, bool play = true) {
    GameObject* o = world->Create(name);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = std::move(c);
    if (play) s->Play();
    return s;
  }
  std::shared_ptr<const AudioClip> tone = AudioClip::Tone("tone", 440.f, 2.f, 0.5f);
};

TEST_F(AudioSourceTest, VolumeListenerVolumeAndPauseShapeWhatIsHeard) {
  struct Case {
    float volume;
    bool mute;
    float listenerVolume;
    bool listenerPaused;
    bool ignoresPause;
    double rms;
  };
  const Case cases[] = {
      {1.f, false, 1.f, false, false, kToneRms},
      {0.5f, false, 1.f, false, false, kToneRms * 0.5},
      {1.f, false, 0.25f, false, false, kToneRms * 0.25},
      {0.5f, false, 0.5f, false, false, kToneRms * 0.25},
      {1.f, true, 1.f, false, false, 0.0},
      {1.f, false, 1.f, true, false, 0.0},
      {1.f, false, 1.f, true, true, kToneRms},  // interface sounds over a paused world
      {1.f, false, 3.f, false, false, kToneRms},  // listener volume is clamped to 1
  };
  // A new source for each case, with its fields set before Play, so that no gain or position
  // carries over from the case before.
  for (const Case& c : cases) {
    AudioSource* s = Make("s", tone, false);
    s->volume = c.volume;
    s->mute = c.mute;
    s->ignoreListenerPause = c.ignoresPause;
    s->Play();
    AudioListener::setVolume(c.listenerVolume);
    AudioListener::setPause(c.listenerPaused);
    Run(1);
    const auto heard = Listen();
    EXPECT_NEAR(heard.left, c.rms, 0.005) << "volume " << c.volume << " listener " << c.listenerVolume;
    EXPECT_NEAR(heard.right, c.rms, 0.005);
    EXPECT_TRUE(s->isPlaying()) << "pause and mute hold or silence, they do not stop";
    // The object goes during the next Run, which is why a frame follows before the listener is put
    // back.
    Destroy(s->gameObject());
    Run(1);
    // These settings belong to the listener as a whole, not to the source, so they would leak into
    // the next case.
    AudioListener::setVolume(1.f);
    AudioListener::setPause(false);
  }
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 0) << "removed sources leave no voices";
}

TEST_F(AudioSourceTest, ThreeDimensionalSoundsFadeWithDistanceAndPanToTheirSide) {
  GameObject* ears = world->Create("Camera");
  ears->AddComponent<AudioListener>();
  AudioSource* s = Make("engine", tone);
  s->spatialBlend = 1.f;
  s->loop = true;

  const float distances[] = {0.5f, 2.f, 20.f};
  const double expected[] = {1.0, 0.5, 0.05};  // minDistance 1 / distance, full inside it
  for (int i = 0; i < 3; ++i) {
    s->transform()->setPosition({0, 0, distances[i]});
    Run(1);
    const auto heard = Listen();
    EXPECT_NEAR(heard.left, kToneRms * expected[i], 0.004) << distances[i] << " m ahead";
    EXPECT_NEAR(heard.right, heard.left, 1e-6) << "straight ahead is centred";
  }

  s->rolloff = AudioRolloff::Linear;
  // Linear falls from full at minDistance 1 to nothing at maxDistance 21, so 11 m is halfway: 1 -
  // 10 / 20 = 0.5.
  s->maxDistance = 21.f;
  s->transform()->setPosition({0, 0, 11.f});
  Run(1);
  EXPECT_NEAR(Listen().left, kToneRms * 0.5, 0.004);

  s->rolloff = AudioRolloff::Logarithmic;
  // At 2 m the level is 1 / 2 again, but now all of it belongs in the right channel.
  s->transform()->setPosition({2.f, 0, 0});  // to the listener's right
  Run(1);
  auto heard = Listen();
  EXPECT_NEAR(heard.right, kToneRms * 0.5, 0.004);
  EXPECT_LT(heard.left, 0.001);

  ears->transform()->setEulerAngles({0, 180, 0});  // the listener turns round: now it is on the left
  Run(1);
  heard = Listen();
  EXPECT_NEAR(heard.left, kToneRms * 0.5, 0.004);
  EXPECT_LT(heard.right, 0.001);

  s->spatialBlend = 0.f;  // 2D: distance and side no longer matter
  Run(1);
  heard = Listen();
  EXPECT_NEAR(heard.left, kToneRms, 0.004);
  EXPECT_NEAR(heard.right, kToneRms, 0.004);
}

TEST_F(AudioSourceTest, OneShotsOverlapWhilePlayCutsTheMainClip) {
  AudioSource* s = Make("ui", nullptr, false);
  s->PlayOneShot(tone);
  s->PlayOneShot(tone);
  EXPECT_EQ(s->oneShotCount(), 2);
  EXPECT_FALSE(s->isPlaying()) << "one-shots are not the main clip";
  // The peaks add up to 0.5 + 0.5 = 1.0, which just fits in -1..1, so the clamp does not spoil the
  // sum.
  EXPECT_NEAR(Listen().left, 2 * kToneRms, 0.01) << "two in step sound twice as loud";

  s->clip = tone;
  s->Play();
  s->Play();
  // Two one-shots and one main clip make three voices.
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 3) << "a second Play restarts the main clip, it does not add one";
  s->Stop();
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, ASoundStartedBetweenDeviceBlocksPlaysFromItsStart) {
  // A click whose first 100 samples are its whole sound.
  std::vector<float> samples(2000, 0.f);
  std::fill(samples.begin(), samples.begin() + 100, 0.5f);
  AudioSource* s = Make("button", std::make_shared<AudioClip>("click", samples), false);
  s->PlayOneShot(s->clip);
  Run(1);  // the frame's clock moves the click on by 735 samples before the device asks
  std::vector<float> out(200 * 2);
  AudioMixer::Global().Mix(out.data(), 200);
  // Output is interleaved, so frame f has its left sample at 2 * f and its right at 2 * f + 1.
  // Frame 99 is the last that sounds and 150 is silent. Starting from the clock's position, 735
  // samples in, would miss the click altogether. Full level in frame 0 also shows that a new voice
  // does not glide up from silence.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 99 + 1], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 150], 0.f);
}

TEST_F(AudioSourceTest, PlayStateRunsOnWallTimeHeadless) {
  auto blip = AudioClip::Tone("blip", 880.f, 0.5f);
  AudioSource* once = Make("once", blip);
  AudioSource* looped = Make("looped", blip, false);
  // Set before Play, so the voice loops from its first pass.
  looped->loop = true;
  looped->Play();
  Time::setTimeScale(0.f);  // the game is paused; sound is not
  Run(20);
  EXPECT_NEAR(once->time(), 20.f / 60.f, 1e-3f);
  // 32 frames in all make 0.533 s: past the end of the 0.5 s clip for `once`, and 0.033 s into the
  // second pass for `looped`.
  Run(12);
  EXPECT_FALSE(once->isPlaying()) << "ended after its half second";
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 32.f / 60.f - 0.5f, 2e-3f);
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 1);

  AudioListener::setPause(true);  // the listener's pause holds it instead
  const float held = looped->time();
  Run(30);
  EXPECT_EQ(looped->time(), held);
  AudioListener::setPause(false);

  // A source's own Pause makes isPlaying false, while the listener's pause leaves it true. Both
  // keep the position.
  looped->Pause();
  EXPECT_FALSE(looped->isPlaying());
  Run(10);
  EXPECT_EQ(looped->time(), held);
  looped->UnPause();
  // 6 frames are 0.1 s, counted on from the held position and not from the start.
  Run(6);
  EXPECT_NEAR(looped->time(), held + 0.1f, 2e-3f);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
  GameObject* o = world->Create("snake");
  // Inactive while it is set up, so that the clip and loop are in place when activation starts the
  // sound.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = tone;
  s->loop = true;
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 0);
  // The call is refused with a logged line, and the source stays silent until it is enabled again,
  // which starts the clip by itself.
  s->Play();
  EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
  EXPECT_TRUE(Debug::Contains("disabled or its object inactive"));
  s->setEnabled(true);
  EXPECT_TRUE(s->isPlaying());

  s->clip = AudioClip::Tone("other", 220.f, 1.f);
  Run(1);
  EXPECT_FALSE(s->isPlaying()) << "changing the clip stops the old one";
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointRemovesItsObjectWhenDone) {
  GameObject* ears = world->Create("Camera");
  ears->AddComponent<AudioListener>();
  AudioSource* s = AudioSource::PlayClipAtPoint(AudioClip::Noise("hit", 0.25f), {0, 0, 4}, 0.8f);
  ASSERT_NE(s, nullptr);
  // The source goes with its object, so after the sound ends only this Ref may be asked; it turns
  // false where `s` would dangle.
  Ref<GameObject> obj = s->gameObject();
  Run(1);
  // 1 / 4 at 4 m, times the volume of 0.8, gives a gain of 0.2.
  EXPECT_NEAR(s->gainLeft(), 0.8f * 0.25f, 1e-4f) << "3D at 4 m";
  // The clip lasts 15 frames. After 11 the object must still be there, after 21 it must be gone.
  Run(10);
  EXPECT_TRUE(obj);
  Run(10);
  EXPECT_FALSE(obj);
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 0);
}

TEST_F(AudioSourceTest, TheAudioThreadCanMixWhileTheGameChangesVoices) {
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> outOfRange{false};
  std::thread device([&] {
    std::vector<float> buf(512 * 2);
    while (!done.load()) {
      AudioMixer::Global().Mix(buf.data(), 512);
      // Written as a negated range test so that a NaN, which fails both comparisons, is caught as
      // well.
      for (float v : buf)
        if (!(v >= -1.f && v <= 1.f)) outOfRange.store(true);
      blocks.fetch_add(1);
    }
  });
  auto shot = AudioClip::Noise("shot", 0.05f, 0.9f, 0.02f);
  for (int frame = 0; frame < 300; ++frame) {
    if (frame % 3 == 0) {
      AudioSource* s = Make("shooter", nullptr, false);
      // Four copies of a clip with level 0.9 can add up to far more than 1, which gives the clamp
      // something to do.
      for (int k = 0; k < 4; ++k) s->PlayOneShot(shot);
      // 0.1 s is 6 frames and the shot lasts 3, so these objects go after their voices have ended.
      Destroy(s->gameObject(), 0.1f);
    }
    if (frame % 7 == 0) AudioSource::PlayClipAtPoint(AudioClip::Tone("t", 300.f + frame, 0.1f), {0, 0, 1});
    // The wait after the frame keeps the two threads overlapping: at frame 200 the game holds
    // until 50 blocks are mixed, so it cannot finish before the device thread has really run.
    Run(1);
    while (blocks.load() < frame / 4) std::this_thread::yield();
  }
  // Must come before join, since the device thread loops until it sees this flag.
  done.store(true);
  device.join();
  EXPECT_GT(blocks.load(), 0);
  EXPECT_FALSE(outOfRange.load()) << "the mix is clamped to -1..1";
}

}  // namespace
