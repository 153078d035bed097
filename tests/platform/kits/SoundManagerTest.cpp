/*
 * Plays music, interface clicks and world effects through one shared sound desk and checks
 * volumes, pausing and survival across scene loads. Calls go through static functions of
 * SoundManager, while the tests read the desk's own sources to see playback time, gain and the
 * number of one-shots. Volumes and the listener's pause are shared beyond a single test, so they
 * have to be put back. Expected times follow from the clip lengths set in the fixture and the
 * frames run.
 */
#include "../audio/AudioTestSupport.h"
#include "platform/kits/SoundManager.h"

using namespace sf;

namespace {

class SoundManagerTest : public test::AudioWorldTest {
protected:
  // Volumes are static, so they are reset before and after each test; a test that changes them
  // then neither inherits nor leaves a setting.
  SoundManagerTest() { SoundManager::ResetVolumes(); }
  ~SoundManagerTest() override { SoundManager::ResetVolumes(); }
  // Two notes of 0.5 s make a 1 s track, while "level" lasts 3 s and does not wrap within these
  // tests.
  std::shared_ptr<const AudioClip> menu = AudioClip::Notes("menu", {{440.f, 0.5f}, {660.f, 0.5f}});
  std::shared_ptr<const AudioClip> level = AudioClip::Tone("level", 220.f, 3.f);
  std::shared_ptr<const AudioClip> click = AudioClip::Tone("click", 2000.f, 0.03f);
};

TEST_F(SoundManagerTest, MusicLoopsCarriesOnForTheSameTrackAndSwitchesForAnother) {
  SoundManager::PlayMusic(menu);
  Run(90);  // 1.5 s into a 1 s track
  AudioSource* music = SoundManager::Instance()->musicSource();
  EXPECT_TRUE(SoundManager::isMusicPlaying());
  // 90 frames are 1.5 s, and wrapping at 1 s leaves 0.5 s.
  EXPECT_NEAR(music->time(), 0.5f, 2e-3f) << "the track loops";

  SoundManager::PlayMusic(menu);  // e.g. the menu scene is loaded again
  EXPECT_NEAR(music->time(), 0.5f, 2e-3f) << "the same track is not restarted";

  SoundManager::PlayMusic(level);
  EXPECT_EQ(SoundManager::currentMusic(), level);
  EXPECT_EQ(music->time(), 0.f);

  SoundManager::PauseAllMusic();
  EXPECT_TRUE(SoundManager::isMusicPaused());
  // Half a second passes while paused; the position must still be 0 before the resume.
  Run(30);
  EXPECT_EQ(music->time(), 0.f);
  SoundManager::ResumeAllMusic();
  Run(30);
  EXPECT_NEAR(music->time(), 0.5f, 2e-3f);

  SoundManager::PauseAllMusic();
  SoundManager::PlayMusic(level);  // the paused track asked for again: it goes on from there
  EXPECT_FALSE(SoundManager::isMusicPaused());
  EXPECT_NEAR(music->time(), 0.5f, 2e-3f);
  // Restarts, pauses and track changes all went through one source, so the mixer must hold one
  // voice, with none left over from the first track.
  EXPECT_EQ(AudioMixer::Global().voiceCount(), 1);
}

TEST_F(SoundManagerTest, MusicOffSilencesTheMusicButNotTheClicks) {
  SoundManager::PlayMusic(level);
  SoundManager::setGlobalMusicVolume(0.f);  // "OffMusic"
  SoundManager::setGlobalUISoundsVolume(1.f);
  SoundManager::PlaySoundUI(click);
  SoundManager::PlaySoundUI(click);  // a button that clicks twice
  // Gains are compared after a frame has run, so that the new volumes have reached the sources.
  Run(1);
  SoundManager* desk = SoundManager::Instance();
  EXPECT_EQ(desk->musicSource()->gainLeft(), 0.f);
  EXPECT_TRUE(desk->musicSource()->isPlaying()) << "silent, not stopped";
  EXPECT_EQ(desk->uiSource()->oneShotCount(), 2);
  EXPECT_EQ(desk->uiSource()->gainLeft(), 1.f);

  SoundManager::setGlobalMusicVolume(1.f);  // "OnMusic"
  Run(1);
  EXPECT_EQ(desk->musicSource()->gainLeft(), 1.f);
  SoundManager::setGlobalMusicVolume(7.f);
  EXPECT_EQ(SoundManager::globalMusicVolume(), 1.f) << "volumes stay within 0..1";
}

TEST_F(SoundManagerTest, ClicksPlayOverAPausedListenerAndNamedSoundsAreLookedUp) {
  SoundManager::PlayMusic(level);
  SoundManager::RegisterSoundUI("Click", click);
  AudioListener::setPause(true);  // an end panel
  EXPECT_TRUE(SoundManager::PlaySoundUI("Click"));
  EXPECT_FALSE(SoundManager::PlaySoundUI("Clack"));
  EXPECT_TRUE(Debug::Contains("no interface sound named 'Clack'"));
  const auto heard = Listen();
  EXPECT_GT(heard.left, 0.05) << "the click is heard; the music is held by the pause";
  // Six frames are 0.1 s, longer than the click's 0.03 s, so its one-shot is over while the music
  // stays at 0.
  Run(6);
  EXPECT_EQ(SoundManager::Instance()->musicSource()->time(), 0.f);
  EXPECT_EQ(SoundManager::Instance()->uiSource()->oneShotCount(), 0) << "the click ran its course";
  // The pause belongs to no single object, so leaving it on would silence sounds in whatever runs
  // next.
  AudioListener::setPause(false);
}

TEST_F(SoundManagerTest, TheDeskSurvivesSceneLoadsAndASecondDeskStandsDown) {
  World::RegisterScene(90, "SoundTestMenu", [](World&) {});
  World::RegisterScene(91, "SoundTestLevel", [](World& w) {
    w.Create("LevelDesk")->AddComponent<SoundManager>();  // a scene that brings its own
  });
  // The desk is first used inside the menu scene, so the following load is a real test of whether
  // it outlives the scene it began in.
  world->LoadSceneNow("SoundTestMenu");
  SoundManager::PlayMusic(menu);
  SoundManager* desk = SoundManager::Instance();
  world->LoadSceneNow("SoundTestLevel");
  Run(1);
  EXPECT_EQ(SoundManager::Instance(), desk);
  EXPECT_TRUE(SoundManager::isMusicPlaying()) << "the music goes on across the load";
  // Both the earlier desk and the one brought by the level existed for a moment; one frame later a
  // single one may remain.
  EXPECT_EQ(world->FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_TRUE(Debug::Contains("second SoundManager"));
}

TEST_F(SoundManagerTest, EffectsAtAPointAreThreeDimensionalAndScaledByTheEffectsVolume) {
  world->Create("Camera")->AddComponent<AudioListener>();
  SoundManager::setGlobalSoundsVolume(0.5f);
  AudioSource* boom = SoundManager::PlaySound(AudioClip::Explosion("boom", 0.5f), Vec3(0, 0, 10));
  ASSERT_NE(boom, nullptr);
  Run(1);
  // The volume of 0.5 is multiplied by a distance factor of 0.1 for a sound 10 units from the
  // listener at the origin.
  EXPECT_NEAR(boom->gainLeft(), 0.5f * 0.1f, 1e-4f);
  // Without a position the clip goes to the desk's own effects source as a one-shot.
  SoundManager::PlaySound(click);
  EXPECT_EQ(SoundManager::Instance()->effectsSource()->oneShotCount(), 1);
}

}  // namespace
