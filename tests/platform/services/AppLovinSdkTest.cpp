/*
 * Drives the simulated AppLovin SDK and checks the event texts it sends to a named object in the
 * test world. Start writes the settings, initialises the SDK and names the receiver; frames are
 * then run so that loads and shows take their time, and EventSink records what arrives. The SDK,
 * the overlay and the sink's lists are shared by the whole process, so loops over cases reset the
 * networks and clear the received texts before each case.
 */
#include "platform/services/AppLovinSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/services/AdSdkTestSupport.h"

namespace sf {
namespace {

// The object the SDK's event texts go to.
class EventSink : public BehaviourOf<EventSink> {
public:
  // Static because the tests hold no pointer to the component. The three lists grow together, so
  // one index describes one event, but several tests clear just this one; use the other two by
  // index where all three started empty.
  static inline std::vector<std::string> received;
  static inline std::vector<bool> onMain;
  static inline std::vector<int64_t> frames;
  void onAppLovinEventReceived(const std::string& ev) {
    received.push_back(ev);
    onMain.push_back(MainThreadQueue::IsMainThread());
    frames.push_back(Time::frameCount());
  }
  // SetEventListener gets just an object name, so the method is reached through the string
  // registered here, which must stay the same as the text the SDK sends to.
  static void RegisterMethods(Methods<EventSink>& m) {
    m.Add("onAppLovinEventReceived", &EventSink::onAppLovinEventReceived);
  }
};

class AppLovinSdkTest : public test::AdSdkTest {
protected:
  // The object's name must match the one Start passes to SetEventListener. Clearing the static
  // lists keeps out events from the previous test.
  AppLovinSdkTest() {
    EventSink::received.clear();
    EventSink::onMain.clear();
    EventSink::frames.clear();
    world->Create("LovinReceiver")->AddComponent<EventSink>();
  }
  // `behaviour` is JSON text pasted in as the value of that key, so it must be a complete object.
  // The configured key is fixed while `key` is what the game hands over; passing a different one
  // makes initialisation fail.
  void Start(const std::string& behaviour, const std::string& key = "key-for-tests") {
    UseSettings(R"({"ads": {"applovin": {"sdkKey": "key-for-tests", "behaviour": )" + behaviour + "}}}");
    AppLovinSdk::SetSdkKey(key);
    AppLovinSdk::InitializeSdk();
    AppLovinSdk::SetEventListener("LovinReceiver");
  }
  using Texts = std::vector<std::string>;
};

TEST_F(AppLovinSdkTest, FillDecidesWhichTextFollowsALoad) {
  struct Case {
    const char* fill;
    Texts expect;
  } cases[] = {
      {"\"always\"", {"LOADEDINTER", "LOADEDREWARDED"}},
      {"\"never\"", {"LOADINTERFAILED", "LOADFAILED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    ResetNetworks();
    EventSink::received.clear();
    Start(std::string(R"({"default": {"loadDelay": 0.5, "fill": )") + c.fill + "}}");
    // Both loads take 0.5 s, but the second starts 0.1 s later. At 0.4 s neither has answered, at
    // 0.55 s the first has, and at 0.65 s both have, so the checks below also prove the order.
    AppLovinSdk::PreloadInterstitial();
    RunSeconds(0.1);
    AppLovinSdk::LoadRewardedInterstitial();
    RunSeconds(0.3);
    EXPECT_TRUE(EventSink::received.empty()) << "the load takes its delay";
    RunSeconds(0.15);
    EXPECT_EQ(EventSink::received, Texts{c.expect[0]});
    RunSeconds(0.1);
    EXPECT_EQ(EventSink::received, c.expect);
    EXPECT_EQ(AppLovinSdk::HasPreloadedInterstitial(), c.expect[0] == "LOADEDINTER");
    EXPECT_EQ(AppLovinSdk::IsIncentInterstitialReady(), c.expect[1] == "LOADEDREWARDED");
  }
}

TEST_F(AppLovinSdkTest, ProbableFillIsRepeatable) {
  auto pattern = [&] {
    ResetNetworks();
    Start(R"({"rewardedInterstitial": {"loadDelay": 0, "fill": 0.5}})");
    std::string bits;
    for (int i = 0; i < 40; ++i) {
      AppLovinSdk::LoadRewardedInterstitial();
      Run(1);
      bits += AppLovinSdk::IsIncentInterstitialReady() ? '1' : '0';
      // Showing and closing uses up a ready ad, so the next round reports its own load and not a
      // leftover from this one.
      if (AppLovinSdk::IsIncentInterstitialReady()) {
        AppLovinSdk::ShowRewardedInterstitial();
        AdOverlay::Close();
      }
    }
    return bits;
  };
  const std::string a = pattern();
  EXPECT_EQ(pattern(), a);
  // Two runs of all ones or all zeros would also be equal, so both outcomes must occur among the
  // 40 loads.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

// The reward text comes before VIDEOSTOPPED and is sent when the ad runs to its end; closing early
// replaces it with USERCLOSEDEARLY even if the configured outcome is "finished". A failed show
// sends DISPLAYFAILED and no closing texts.
TEST_F(AppLovinSdkTest, ShowSequences) {
  struct Case {
    const char* outcome;
    bool closeEarly;
    Texts expect;
  } cases[] = {
      {"finished", false, {"LOADEDREWARDED", "VIDEOBEGAN", "REWARDAPPROVEDINFO|10|coins", "VIDEOSTOPPED", "HIDDENINTER"}},
      {"skipped", false, {"LOADEDREWARDED", "VIDEOBEGAN", "USERCLOSEDEARLY", "VIDEOSTOPPED", "HIDDENINTER"}},
      {"finished", true, {"LOADEDREWARDED", "VIDEOBEGAN", "USERCLOSEDEARLY", "VIDEOSTOPPED", "HIDDENINTER"}},
      {"failed", false, {"LOADEDREWARDED", "DISPLAYFAILED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + (c.closeEarly ? ", closed early" : ""));
    ResetNetworks();
    EventSink::received.clear();
    Start(std::string(R"({"rewardedInterstitial": {"loadDelay": 0, "showSeconds": 2, "rewardedOutcome": ")") +
          c.outcome + "\"}}");
    AppLovinSdk::LoadRewardedInterstitial();
    Run(1);
    AppLovinSdk::ShowRewardedInterstitial();
    EXPECT_FALSE(AppLovinSdk::IsIncentInterstitialReady()) << "a shown ad is used up";
    if (c.closeEarly) {
      Run(5);
      EXPECT_TRUE(AdOverlay::Close());
    }
    RunSeconds(2.1);
    EXPECT_EQ(EventSink::received, c.expect);
  }

  ResetNetworks();
  EventSink::received.clear();
  Start(R"({"interstitial": {"loadDelay": 0, "showSeconds": 1}})");
  AppLovinSdk::ShowInterstitial();  // nothing preloaded
  AppLovinSdk::PreloadInterstitial();
  Run(1);
  AppLovinSdk::ShowInterstitial();
  AppLovinSdk::PreloadInterstitial();  // the next one loads while this one shows
  Run(1);
  EXPECT_EQ(AdOverlay::Current()->network, "AppLovin");
  EXPECT_TRUE(AppLovinSdk::HasPreloadedInterstitial());
  RunSeconds(1);
  // In order: the show with nothing loaded, the first load, its show, the second load finishing
  // under the visible ad, and the end of that ad after its one second.
  EXPECT_EQ(EventSink::received, (Texts{"DISPLAYFAILED", "LOADEDINTER", "DISPLAYEDINTER", "LOADEDINTER", "HIDDENINTER"}));
}

TEST_F(AppLovinSdkTest, TextsMadeOnAnotherThreadReachTheReceiverOnTheMainThread) {
  Start(R"({"default": {"loadDelay": 0.2, "callbacks": "other"}})");
  std::atomic<int> madeOffMain{0}, madeOnMain{0};
  std::atomic<int64_t> madeIn{0};
  // The tap runs on the thread that makes the text, unlike the sink, so the counters it shares
  // with the test are atomic.
  AppLovinSdk::SetEventTap([&](const std::string&) {
    (MainThreadQueue::IsMainThread() ? madeOnMain : madeOffMain)++;
    madeIn = Time::frameCount();  // the frame waits for this thread, so reading it is safe
  });
  // The load needs 0.2 s, about 12 frames. The loop gives up at frame 60, so a text that does not
  // come fails the assertion instead of hanging the test.
  AppLovinSdk::PreloadInterstitial();
  while (madeOffMain == 0 && Time::frameCount() < 60) Run(1);
  ASSERT_EQ(madeOffMain, 1);
  EXPECT_EQ(madeOnMain, 0);
  EXPECT_TRUE(EventSink::received.empty()) << "not delivered from the SDK's thread";
  Run(1);
  ASSERT_EQ(EventSink::received, Texts{"LOADEDINTER"});
  EXPECT_TRUE(EventSink::onMain[0]);
  EXPECT_EQ(EventSink::frames[0], madeIn + 1) << "delivered at the start of the next frame";
}

TEST_F(AppLovinSdkTest, TheSdkKeyNeverReachesTheLog) {
  const std::string secret = "key-for-tests";
  Start(R"({"default": {"loadDelay": 0}})", secret);
  EXPECT_TRUE(AppLovinSdk::IsInitialized());
  ResetNetworks();
  Start(R"({"default": {"loadDelay": 0}})", "a-wrong-key-value");
  EXPECT_FALSE(AppLovinSdk::IsInitialized());
  EXPECT_TRUE(Debug::Contains("the SDK key was rejected"));
  AppLovinSdk::LoadRewardedInterstitial();
  Run(1);
  EXPECT_EQ(EventSink::received, Texts{"LOADFAILED"}) << "an SDK that is off fails its loads";
  ResetNetworks();
  Start(R"({"default": {"loadDelay": 0}})", "");
  EXPECT_TRUE(Debug::Contains("InitializeSdk without an SDK key"));
  // The record is not cleared between the starts, so this scan covers the accepted, the rejected
  // and the empty key together.
  for (const LogEntry& e : Debug::Record()) {
    EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("a-wrong-key-value"), std::string::npos) << e.text;
  }
}

TEST_F(AppLovinSdkTest, AnEventWithoutItsReceiverIsLoggedAsLost) {
  Start(R"({"default": {"loadDelay": 0}})");
  // Replaces the listener that Start has set. The text still counts as sent, although nobody takes
  // it.
  AppLovinSdk::SetEventListener("NoSuchObject");
  AppLovinSdk::PreloadInterstitial();
  Run(1);
  EXPECT_TRUE(Debug::Contains("no active object named \"NoSuchObject\" to take the event LOADEDINTER"));
  EXPECT_EQ(AppLovinSdk::SentEvents(), Texts{"LOADEDINTER"});
}

}  // namespace
}  // namespace sf
