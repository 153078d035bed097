#pragma once
// Small value types of the simulated AdMob SDK: banner sizes and anchors, ad requests, rewards,
// the pictures of a native ad, and the life of an ad object.
#include <cstdint>
#include <string>
#include <vector>

namespace sf {

/// Where a banner is anchored on the screen.
enum class AdMobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* ToString(AdMobAdPosition position);

/// A banner size in density-independent pixels (dp).
struct AdMobAdSize {
  enum class Kind { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard, AnchoredAdaptive };
  Kind kind = Kind::Banner;
  int width = 320;   ///< dp; 0 for the smart banner, which spans the whole screen width
  int height = 50;   ///< dp

  static AdMobAdSize Banner() { return {Kind::Banner, 320, 50}; }
  static AdMobAdSize SmartBanner() { return {Kind::SmartBanner, 0, 50}; }
  static AdMobAdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  static AdMobAdSize IABBanner() { return {Kind::IABBanner, 468, 60}; }
  static AdMobAdSize Leaderboard() { return {Kind::Leaderboard, 728, 90}; }
  /// An anchored adaptive banner `widthDp` wide for the current orientation: its height is about
  /// a seventh of the width, from 50 to 90 dp (a width below 1 is taken as 1).
  static AdMobAdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp);

  /// "Banner 320x50", "AnchoredAdaptive 411x59", ...
  std::string Describe() const;
  friend bool operator==(const AdMobAdSize&, const AdMobAdSize&) = default;
};

/// What goes with each load: the devices that should get test ads.
struct AdMobAdRequest {
  std::vector<std::string> testDevices;
  AdMobAdRequest& AddTestDevice(std::string id) {
    testDevices.push_back(std::move(id));
    return *this;
  }
};

/// What a rewarded ad pays when watched to its end (the game decides what it means).
struct AdMobReward {
  std::string type;
  double amount = 0;
};

/// A picture of a native ad: an image file (PNG/JPEG, decoded by the front end), or, without
/// one, a plain-colour image with a caption.
struct AdMobImage {
  int width = 0;             ///< pixels
  int height = 0;            ///< pixels
  uint32_t rgba = 0;         ///< colour, 0xRRGGBBAA (the tint of a file)
  std::string caption;       ///< text drawn on it
  std::string file;          ///< full path of the picture's file; empty for a plain colour
};

/// The life of one ad object: Created -> Loading -> Loaded or Failed -> Showing -> Shown;
/// Destroyed at any point by Destroy().
enum class AdMobAdState { Created, Loading, Loaded, Failed, Showing, Shown, Destroyed };
const char* ToString(AdMobAdState state);

}  // namespace sf
