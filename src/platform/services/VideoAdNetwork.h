#pragma once
// The simulated video-ad network: video ads by placement, each placement loading its next ad by
// itself once the network is initialised, and a show result for each show.
//
// Placements: "video" (the default placement, skippable videos), "rewardedVideo" (rewarded
// videos), and any other placement named under the network's "behaviour" in the deployment
// settings ("ads" -> "videonet"; "ids" -> "game" is the game identifier). A placement loads after
// its load delay; without fill it tries again kRetrySeconds later; after a show it loads the next
// ad.
//
// A show ends, after the placement's showSeconds, with its configured outcome: Finished or
// Skipped. The outcome "failed" (or a placement that is not ready, an unknown placement, an
// uninitialised network, another ad on screen) gives Failed at once, with nothing on screen. A
// player who closes the video early gets Skipped. The result comes from the network's step on the
// thread the placement's "callbacks" names. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/SimulatedAdNetwork.h"

namespace sf {

enum class VideoAdShowResult { Failed, Skipped, Finished };
const char* ToString(VideoAdShowResult result);

struct VideoAdShowOptions {
  /// Called once with the show's result (possibly on another thread, see above).
  std::function<void(VideoAdShowResult)> resultCallback;
};

class VideoAdNetwork {
public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  /// Unscaled seconds before a placement without fill tries again.
  static constexpr double kRetrySeconds = 10.0;

  /// Starts the network for `gameId`; `testMode` marks the ads as test ads in the log. An empty
  /// game identifier, or one other than the deployment's, is logged as an error and leaves the
  /// network off. Seeds the fill generator from Random::seed(). A second call is ignored.
  static void Initialize(const std::string& gameId, bool testMode);
  static bool isInitialized();
  static bool testMode();

  /// True when the placement has an ad ready now.
  static bool IsReady();
  static bool IsReady(const std::string& placement);
  /// Shows the placement's ad.
  static void Show();
  static void Show(const std::string& placement);
  static void Show(const std::string& placement, VideoAdShowOptions options);

  /// The placements this network serves.
  static std::vector<std::string> Placements();
  /// Loads started for `placement` since the last Reset() (tests).
  static int LoadsStarted(const std::string& placement);
  /// Back to an uninitialised network with nothing loaded and no timers (tests).
  static void Reset();

  static SimulatedAdNetwork& Sim();
};

}  // namespace sf
