/*
 * Drives the simulated video ad network through loading, showing and reporting results, with
 * frames standing for elapsed time. Start writes the settings and initialises the network, after
 * which placements load without being asked; Show then answers later through a callback that Into
 * builds. The network and the overlay are process-wide, so tests that go through several cases
 * reset them before each one.
 */
#include "platform/services/VideoAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/services/AdSdkTestSupport.h"

namespace sf {
namespace {

class VideoAdNetworkTest : public test::AdSdkTest {
protected:
  // The game identifier passed to Initialize must equal the one in the settings, or the network
  // stays off and no placement loads.
  void Start(const std::string& behaviour) {
    UseSettings(R"({"ads": {"videonet": {"ids": {"game": "game-1"}, "behaviour": )" + behaviour + "}}}");
    VideoAdNetwork::Initialize("game-1", false);
  }
  struct Results {
    std::vector<VideoAdShowResult> got;
    std::vector<bool> onMain;
  };
  // The callback keeps a reference to `r`, so the Results must outlive every show that was given
  // it. Run enough frames for the answer before it goes out of scope.
  static VideoAdShowOptions Into(Results& r) {
    return {[&r](VideoAdShowResult res) {
      r.got.push_back(res);
      r.onMain.push_back(MainThreadQueue::IsMainThread());
    }};
  }
};

TEST_F(VideoAdNetworkTest, PlacementsLoadByThemselvesAfterTheirDelay) {
  // "rewardedVideo" has its own delay and "video" falls back to the default entry. At 0.45 s
  // neither is ready, at 0.55 s the first is, and at 1.05 s both are. IsReady without a name asks
  // about the default placement.
  Start(R"({"default": {"loadDelay": 1.0}, "rewardedVideo": {"loadDelay": 0.5}})");
  EXPECT_EQ(VideoAdNetwork::Placements(), (std::vector<std::string>{"video", "rewardedVideo"}));
  EXPECT_FALSE(VideoAdNetwork::IsReady("rewardedVideo"));
  RunSeconds(0.45);
  EXPECT_FALSE(VideoAdNetwork::IsReady("rewardedVideo"));
  RunSeconds(0.1);
  EXPECT_TRUE(VideoAdNetwork::IsReady("rewardedVideo"));
  EXPECT_FALSE(VideoAdNetwork::IsReady());
  RunSeconds(0.5);
  EXPECT_TRUE(VideoAdNetwork::IsReady());
  EXPECT_FALSE(VideoAdNetwork::IsReady("noSuchPlacement"));
}

TEST_F(VideoAdNetworkTest, NoFillTriesAgainLater) {
  Start(R"({"default": {"loadDelay": 0, "fill": "never"}})");
  RunSeconds(1);
  EXPECT_FALSE(VideoAdNetwork::IsReady());
  EXPECT_EQ(VideoAdNetwork::LoadsStarted("video"), 1);
  // The first attempt failed at once, so one more retry interval brings exactly the second.
  RunSeconds(VideoAdNetwork::kRetrySeconds);
  EXPECT_EQ(VideoAdNetwork::LoadsStarted("video"), 2);
  EXPECT_FALSE(VideoAdNetwork::IsReady());
}

TEST_F(VideoAdNetworkTest, ProbableFillDependsOnTheSeedOnly) {
  auto readyAfterLoads = [&](uint64_t seed) {
    ResetNetworks();
    // Seeded before Start, because loading begins there and the first fill must already depend on
    // the seed.
    Random::InitState(seed);
    Start(R"({"default": {"loadDelay": 0, "fill": 0.3}})");
    std::string bits;
    for (int i = 0; i < 8; ++i) {
      // The extra 0.1 s carries each step past the retry time, so that rounding to frames cannot
      // miss it.
      RunSeconds(VideoAdNetwork::kRetrySeconds + 0.1);
      bits += VideoAdNetwork::IsReady() ? '1' : '0';
    }
    // The number of loads is part of the result, so two runs with the same readiness but a
    // different number of attempts do not compare equal.
    return bits + "/" + std::to_string(VideoAdNetwork::LoadsStarted("video"));
  };
  EXPECT_EQ(readyAfterLoads(3), readyAfterLoads(3));
}

TEST_F(VideoAdNetworkTest, ShowResults) {
  // A failed show puts nothing on screen, and skipping turns an ad configured as "finished" into
  // Skipped.
  struct Case {
    const char* outcome;
    bool closeEarly;
    VideoAdShowResult expect;
    bool onScreen;
  } cases[] = {
      {"finished", false, VideoAdShowResult::Finished, true},
      {"skipped", false, VideoAdShowResult::Skipped, true},
      {"failed", false, VideoAdShowResult::Failed, false},
      {"finished", true, VideoAdShowResult::Skipped, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + (c.closeEarly ? ", closed early" : ""));
    ResetNetworks();
    Start(std::string(R"({"default": {"loadDelay": 0}, "rewardedVideo": {"loadDelay": 0, "showSeconds": 2, )"
                      R"("rewardedOutcome": ")") + c.outcome + "\"}}");
    Run(1);
    ASSERT_TRUE(VideoAdNetwork::IsReady("rewardedVideo"));
    Results r;
    VideoAdNetwork::Show("rewardedVideo", Into(r));
    EXPECT_EQ(AdOverlay::IsShowing(), c.onScreen);
    EXPECT_FALSE(VideoAdNetwork::IsReady("rewardedVideo"));
    if (c.onScreen) {
      EXPECT_EQ(AdOverlay::Current()->kind, "rewardedVideo");
      EXPECT_STREQ(AdOverlay::Current()->control(), "Skip");
    }
    if (c.closeEarly) {
      Run(3);
      EXPECT_TRUE(AdOverlay::Skip());
    }
    // At 1.9 s a 2 s ad is still playing, and the 0.2 s below takes it past its end. Where the
    // answer came earlier, running on proves that it is not followed by a second one.
    RunSeconds(1.9);
    if (c.onScreen && !c.closeEarly) {
      EXPECT_TRUE(r.got.empty()) << "still playing";
    }
    RunSeconds(0.2);
    EXPECT_EQ(r.got, std::vector<VideoAdShowResult>{c.expect});
    Run(1);
    EXPECT_TRUE(VideoAdNetwork::IsReady("rewardedVideo")) << "the next ad loads after a show";
  }
}

TEST_F(VideoAdNetworkTest, ShowingWhatIsNotThereFails) {
  Results r;
  // This answer is still waiting when Start initialises the network, and it must arrive along with
  // the other two.
  VideoAdNetwork::Show("rewardedVideo", Into(r));  // not initialised
  Start(R"({"default": {"loadDelay": 5}})");
  VideoAdNetwork::Show("rewardedVideo", Into(r));  // not ready
  VideoAdNetwork::Show("bonus", Into(r));          // no such placement
  EXPECT_TRUE(r.got.empty()) << "answers come later, not inside Show";
  Run(1);
  EXPECT_EQ(r.got, std::vector<VideoAdShowResult>(3, VideoAdShowResult::Failed));
  EXPECT_TRUE(Debug::Contains("there is no placement named \"bonus\""));
}

TEST_F(VideoAdNetworkTest, ResultsComeOnTheConfiguredThread) {
  for (const char* thread : {"main", "other"}) {
    SCOPED_TRACE(thread);
    ResetNetworks();
    Start(std::string(R"({"default": {"loadDelay": 0, "showSeconds": 0.1, "callbacks": ")") + thread + "\"}}");
    Run(1);
    Results r;
    // The ad lasts 0.1 s, so the 0.2 s run below leaves time for a result made on another thread.
    VideoAdNetwork::Show(VideoAdNetwork::kDefaultPlacement, Into(r));
    RunSeconds(0.2);
    ASSERT_EQ(r.got, std::vector<VideoAdShowResult>{VideoAdShowResult::Finished});
    EXPECT_EQ(r.onMain[0], std::string(thread) == "main");
  }
}

TEST_F(VideoAdNetworkTest, AWrongGameIdentifierLeavesTheNetworkOff) {
  UseSettings(R"({"ads": {"videonet": {"ids": {"game": "game-1"}}}})");
  // Calls Initialize directly because Start passes the matching identifier. The last attempt shows
  // that earlier refusals do not block a correct one.
  VideoAdNetwork::Initialize("game-2", false);
  EXPECT_FALSE(VideoAdNetwork::isInitialized());
  EXPECT_TRUE(Debug::Contains("is not this game's"));
  VideoAdNetwork::Initialize("", false);
  EXPECT_FALSE(VideoAdNetwork::isInitialized());
  VideoAdNetwork::Initialize("game-1", true);
  EXPECT_TRUE(VideoAdNetwork::isInitialized());
  EXPECT_TRUE(VideoAdNetwork::testMode());
}

}  // namespace
}  // namespace sf
