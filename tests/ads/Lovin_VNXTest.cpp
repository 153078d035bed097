/*
 * Feeds the AppLovin wrapper the event texts the SDK would send and checks its effect on rewards,
 * sound, preloading and the retry count. StartWrapper loads the play scene, creates the wrapper
 * and runs one frame so that its Start brings the SDK up; after that, Send delivers events by
 * method name, as the SDK's listener object would receive them. Payouts go through the code in
 * Data::value, and the volume is the global one of AudioListener.
 */
#include "ads/Lovin_VNX.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "platform/audio/AudioListener.h"

namespace sf {
namespace {

constexpr int kMenu = 940;
constexpr int kPlay = 941;

class Lovin_VNXTest : public test::AdsTest {
protected:
  // The listener's volume is shared by the whole process, so it is saved here and put back by the
  // destructor. Each test then starts from full volume.
  Lovin_VNXTest() {
    World::RegisterScene(kMenu, "LovinTestMenu", [](World&) {});
    World::RegisterScene(kPlay, "LovinTestPlay", [](World&) {});
    volumeBefore_ = AudioListener::volume();
    AudioListener::setVolume(1.f);
  }
  ~Lovin_VNXTest() override { AudioListener::setVolume(volumeBefore_); }

  Lovin_VNX* StartWrapper(const std::string& behaviour = R"({"default": {"loadDelay": 0}})") {
    UseSettings(Deployment("{}", behaviour));
    // The play scene is loaded first because the wrapper treats its menu scene specially: the
    // retry count starts over there.
    world->LoadSceneNow("LovinTestPlay");
    Lovin_VNX::sdkKey = "key-for-tests";
    {
      // MenuSceneName is set within the build scope, ahead of the frame that runs Start.
      World::BuildScope scope(*world);
      lovin = world->Create("LovinAds")->AddComponent<Lovin_VNX>();
      lovin->MenuSceneName = kMenu;
    }
    Run(1);  // Start
    return lovin;
  }
  void Send(const std::string& ev) { SendMessage(lovin->gameObject(), "onAppLovinEventReceived", std::string(ev)); }
  static std::string StoredA() { return PreferencesStore::Shared().GetString("a", "<none>"); }

  Lovin_VNX* lovin = nullptr;

private:
  float volumeBefore_ = 1.f;
};

TEST_F(Lovin_VNXTest, StartBringsTheSdkUpAndPreloadsBothKinds) {
  StartWrapper();
  EXPECT_TRUE(AppLovinSdk::IsInitialized());
  EXPECT_EQ(AppLovinSdk::eventListener(), "LovinAds");
  EXPECT_EQ(AppLovinSdk::RewardedLoadsRequested(), 1);
  EXPECT_EQ(AppLovinSdk::InterstitialLoadsRequested(), 1);
  Run(1);
  EXPECT_TRUE(AppLovinSdk::IsIncentInterstitialReady());
  EXPECT_TRUE(AppLovinSdk::HasPreloadedInterstitial());
  // The SDK key must not turn up in any log line.
  for (const LogEntry& e : Debug::Record()) EXPECT_EQ(e.text.find("key-for-tests"), std::string::npos) << e.text;
  world->LoadSceneNow("LovinTestMenu");
  EXPECT_NE(world->Find("LovinAds"), nullptr) << "the wrapper survives scene loads";
}

// The text has to contain the reward marker somewhere, and the field after the first bar must be a
// number. So "xxREWARDAPPROVEDINFOyy|5" pays and a third field is ignored, while a missing, empty,
// "ten" or "nan" amount pays nothing.
TEST_F(Lovin_VNXTest, RewardTexts) {
  StartWrapper();
  Data::value = 5;
  CountRewards(5);
  struct Case {
    const char* text;
    bool pays;
  } cases[] = {
      {"REWARDAPPROVEDINFO|10", true},
      {"REWARDAPPROVEDINFO", false},
      {"xxREWARDAPPROVEDINFOyy|5", true},
      {"REWARDAPPROVEDINFO|10|coins", true},
      {"REWARDAPPROVEDINFO|2.5", true},
      {"REWARDAPPROVEDINFO|ten", false},
      {"REWARDAPPROVEDINFO|", false},
      {"REWARDAPPROVEDINFO|nan", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PreferencesStore::Shared().DeleteKey("a");
    // Starting from silence makes the restored sound visible: an accepted reward brings the volume
    // to 1, a rejected one leaves it at 0.
    AudioListener::setVolume(0.f);
    const int paidBefore = paid;
    const int loadsBefore = AppLovinSdk::RewardedLoadsRequested();
    Send(c.text);
    EXPECT_EQ(StoredA(), "rewarded ad is called") << "marked before the amount is looked at";
    EXPECT_EQ(paid - paidBefore, c.pays ? 1 : 0);
    EXPECT_EQ(AudioListener::volume(), c.pays ? 1.f : 0.f);
    EXPECT_EQ(AppLovinSdk::RewardedLoadsRequested() - loadsBefore, c.pays ? 1 : 0);
  }
}

// With a stored "sound" value, the end of an ad brings back that value and not the volume heard
// before the ad, which was 1 here. The start of a video also requests the next interstitial.
TEST_F(Lovin_VNXTest, MutedWhileAnAdPlaysThenThePlayersVolume) {
  StartWrapper();
  PreferencesStore::Shared().SetFloat("sound", 0.4f);
  const int preloads = AppLovinSdk::InterstitialLoadsRequested();
  Send("VIDEOBEGAN");
  EXPECT_EQ(AudioListener::volume(), 0.f);
  EXPECT_EQ(AppLovinSdk::InterstitialLoadsRequested(), preloads + 1);
  Send("VIDEOSTOPPED");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  Send("DISPLAYEDINTER");
  EXPECT_EQ(AudioListener::volume(), 0.f);
  Send("HIDDENINTER");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  Send("LOADEDINTER");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

TEST_F(Lovin_VNXTest, WithoutAStoredVolumeTheVolumeFromBeforeTheAdComesBack) {
  StartWrapper();
  // No "sound" value is stored here, so the wrapper has to remember 0.7 when the first event
  // mutes. The second event finds the volume already at 0 and must leave the remembered value
  // alone.
  AudioListener::setVolume(0.7f);
  Send("DISPLAYEDINTER");
  Send("VIDEOBEGAN");  // a second mute must not take 0 as the volume to go back to
  EXPECT_EQ(AudioListener::volume(), 0.f);
  Send("VIDEOSTOPPED");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
}

TEST_F(Lovin_VNXTest, ReloadsAfterFailedLoadsStopAtAHundredUntilTheMainMenu) {
  StartWrapper();
  const int loads = AppLovinSdk::RewardedLoadsRequested();
  // The first hundred failures each ask for a new load and raise the count. The 101st finds the
  // count at 100 and does neither.
  for (int i = 0; i < 101; ++i) Send("LOADFAILED");
  EXPECT_EQ(lovin->reloadCount(), 100);
  EXPECT_EQ(AppLovinSdk::RewardedLoadsRequested(), loads + 100);
  Send("LOADFAILED");
  EXPECT_EQ(AppLovinSdk::RewardedLoadsRequested(), loads + 100);

  world->LoadSceneNow("LovinTestMenu");
  // An event in the menu scene lets the count start over, so a failure back in the play scene
  // reloads again and the total moves from loads + 100 to loads + 101.
  Send("LOADEDINTER");
  EXPECT_EQ(lovin->reloadCount(), 0);
  world->LoadSceneNow("LovinTestPlay");
  Send("LOADFAILED");
  EXPECT_EQ(lovin->reloadCount(), 1);
  EXPECT_EQ(AppLovinSdk::RewardedLoadsRequested(), loads + 101);
}

TEST_F(Lovin_VNXTest, OfflineEventsChangeNothing) {
  StartWrapper();
  Data::value = 5;
  CountRewards(5);
  // One failure while online puts the count at 1, so that both a further increase and a reset to 0
  // would show at the end.
  Send("LOADFAILED");
  ASSERT_EQ(lovin->reloadCount(), 1);
  Reachability::SetTestOverride(-1);
  const int loads = AppLovinSdk::RewardedLoadsRequested();
  AudioListener::setVolume(0.6f);
  // Online, these three would pay and mark the reward, mute the sound and request a reload. The
  // menu visit after them would reset the count.
  for (const char* ev : {"REWARDAPPROVEDINFO|10", "VIDEOBEGAN", "LOADFAILED"}) Send(ev);
  world->LoadSceneNow("LovinTestMenu");
  Send("LOADEDINTER");
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(StoredA(), "<none>");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
  EXPECT_EQ(AppLovinSdk::RewardedLoadsRequested(), loads);
  EXPECT_EQ(lovin->reloadCount(), 1) << "not even the count changes";
}

TEST_F(Lovin_VNXTest, ARewardedInterstitialFromTheSdksThreadPaysOnTheMainThread) {
  // The "other" setting makes the SDK report from a thread of its own, so the wrapper has to bring
  // the events over to the main thread before it touches sound or rewards.
  StartWrapper(R"({"default": {"loadDelay": 0.1, "showSeconds": 2, "callbacks": "other"}})");
  PreferencesStore::Shared().SetFloat("sound", 0.5f);
  Data::value = 7;
  CountRewards(7);
  RunSeconds(0.2);
  ASSERT_TRUE(AppLovinSdk::IsIncentInterstitialReady());
  AppLovinSdk::ShowRewardedInterstitial();
  RunSeconds(0.1);
  EXPECT_EQ(AudioListener::volume(), 0.f) << "muted while the video plays";
  // Together with the 0.1 s above this passes the two-second show time, so the video has ended and
  // its reward has been reported.
  RunSeconds(2.1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(paidOffMain, 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  RunSeconds(0.2);
  EXPECT_TRUE(AppLovinSdk::IsIncentInterstitialReady()) << "the next rewarded video was loaded";
  EXPECT_FALSE(Debug::Contains("off the main thread"));
}

}  // namespace
}  // namespace sf
