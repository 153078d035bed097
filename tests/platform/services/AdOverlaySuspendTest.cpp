/*
 * Checks that an ad overlay stops scaled game time and pauses audio while it is up, and that its
 * end brings back the state from before unless the game has changed it meanwhile. The overlay, the
 * time scale and the audio pause are process-wide, so the fixture's destructor resets them for the
 * next test.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/services/AdOverlay.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class AdOverlaySuspendTest : public test::WorldTest {
protected:
  ~AdOverlaySuspendTest() override {
    AdOverlay::Clear();
    Time::setTimeScale(1.f);
    AudioListener::setPause(false);
  }
  static void Up(double seconds = 1.0) {
    ASSERT_TRUE(AdOverlay::Begin({"AdMob", "interstitial", false, seconds, seconds}, {}));
  }
};

TEST_F(AdOverlaySuspendTest, TheGameStandsStillUnderAnAdAndComesBackAsItWas) {
  struct Case {
    float timeScale;
    bool paused;
  } cases[] = {{1.f, false}, {0.f, true}, {0.5f, false}};  // playing, the pause panel, a slow-motion moment
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Time::setTimeScale(c.timeScale);
    AudioListener::setPause(c.paused);
    Up();
    Run(2);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Time::deltaTime(), 0.f) << "no scaled time passes under the ad";
    for (int frame = 0; frame < 60; ++frame) {  // runs out on unscaled time (the networks' driver does this)
      Run(1);
      // Up() asks for one second; 2 frames plus these 60 pass that at 60 fps. The clock must be
      // the unscaled one, as scaled time stands at zero.
      AdOverlay::Advance(Time::unscaledTime());
    }
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_EQ(AudioListener::pause(), c.paused);
  }
}

TEST_F(AdOverlaySuspendTest, WhatTheGameSetsWhileTheAdIsUpStays) {
  Up();
  Time::setTimeScale(0.25f);  // e.g. a reward that resumes play
  AudioListener::setPause(false);
  // Close must not write back the values saved at Begin, or the 0.25 would be lost.
  ASSERT_TRUE(AdOverlay::Close());
  EXPECT_EQ(Time::timeScale(), 0.25f);
  EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace sf
