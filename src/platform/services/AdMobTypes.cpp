/*
 * Turns the ad value types into text for log lines and works out the height of an adaptive banner
 * from its width.
 */
#include "platform/services/AdMobTypes.h"

#include <algorithm>
#include <cmath>

namespace sf {

const char* ToString(AdMobAdPosition p) {
  switch (p) {
    case AdMobAdPosition::Top: return "Top";
    case AdMobAdPosition::Bottom: return "Bottom";
    case AdMobAdPosition::TopLeft: return "TopLeft";
    case AdMobAdPosition::TopRight: return "TopRight";
    case AdMobAdPosition::BottomLeft: return "BottomLeft";
    case AdMobAdPosition::BottomRight: return "BottomRight";
    case AdMobAdPosition::Center: return "Center";
  }
  // Reached only by a value outside the listed enumerators, such as one made by a cast.
  return "?";
}

const char* ToString(AdMobAdState s) {
  switch (s) {
    case AdMobAdState::Created: return "created";
    case AdMobAdState::Loading: return "loading";
    case AdMobAdState::Loaded: return "loaded";
    case AdMobAdState::Failed: return "failed";
    case AdMobAdState::Showing: return "showing";
    case AdMobAdState::Shown: return "shown";
    case AdMobAdState::Destroyed: return "destroyed";
  }
  return "?";
}

AdMobAdSize AdMobAdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) {
  const int w = std::max(1, widthDp);
  // The seventh is rounded first and then held to 50 to 90: width 411 gives 58.7, so 59; width 320
  // gives 46, raised to 50; width 728 gives 104, cut to 90.
  const int h = std::clamp(static_cast<int>(std::lround(w / 7.0)), 50, 90);
  return {Kind::AnchoredAdaptive, w, h};
}

std::string AdMobAdSize::Describe() const {
  const char* name = "Banner";
  switch (kind) {
    case Kind::Banner: name = "Banner"; break;
    case Kind::SmartBanner: name = "SmartBanner"; break;
    case Kind::MediumRectangle: name = "MediumRectangle"; break;
    case Kind::IABBanner: name = "IABBanner"; break;
    case Kind::Leaderboard: name = "Leaderboard"; break;
    case Kind::AnchoredAdaptive: name = "AnchoredAdaptive"; break;
  }
  // A width of 0 means the whole screen and prints as a word, so the smart banner reads
  // "SmartBanner fullx50".
  return std::string(name) + " " + (width > 0 ? std::to_string(width) : std::string("full")) + "x" +
         std::to_string(height);
}

}  // namespace sf
