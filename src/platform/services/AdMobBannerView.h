#pragma once
// A simulated AdMob banner: a strip of the given size anchored at a screen position. It appears
// once it has loaded and stays until hidden or destroyed; the front end draws Visible().
//
// Reports come from the SDK's step on the thread the "banner" behaviour names. Click() stands
// for the player tapping the banner: opening, leaving the application, then closed when the
// player comes back. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

class AdMobBannerView : public std::enable_shared_from_this<AdMobBannerView> {
  struct Key {};

public:
  static std::shared_ptr<AdMobBannerView> Create(std::string adUnitId, AdMobAdSize size, AdMobAdPosition position);
  AdMobBannerView(Key, std::string adUnitId, AdMobAdSize size, AdMobAdPosition position);

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  /// Starts loading; the banner appears when it has loaded (unless hidden meanwhile). Ignored
  /// after Destroy().
  void LoadAd(const AdMobAdRequest& request);
  /// Shows a hidden banner again (it appears once loaded).
  void Show();
  /// Hides the banner; it keeps its ad.
  void Hide();
  /// Removes the banner for good; no report of it comes any more.
  void Destroy();
  /// The player taps the banner (front end, tests). Only a banner on screen takes taps.
  void Click();

  bool isLoaded() const { return loaded_; }
  bool isHidden() const { return hidden_; }
  bool isDestroyed() const { return destroyed_; }
  /// On screen: loaded, not hidden, not destroyed.
  bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  const std::string& adUnitId() const { return adUnitId_; }
  const AdMobAdSize& size() const { return size_; }
  AdMobAdPosition position() const { return position_; }

  /// A banner on screen, for the front end.
  struct OnScreen {
    std::string network;      ///< "AdMob"
    AdMobAdSize size;         ///< dp
    AdMobAdPosition position;
  };
  /// Every banner on screen now, oldest first.
  static std::vector<OnScreen> Visible();

private:
  void Report(std::function<void(AdMobBannerView&)> raise);

  std::string adUnitId_;
  AdMobAdSize size_;
  AdMobAdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  unsigned loadNumber_ = 0;
};

}  // namespace sf
