#pragma once
// Loads simulated AdMob native ads for one ad unit.
//
//   auto loader = AdMobAdLoader::Create(unitId);
//   loader->ForUnifiedNativeAd();
//   loader->OnUnifiedNativeAdLoaded.Add([](std::shared_ptr<AdMobNativeAd> ad) { ... });
//   loader->LoadAd(request);
//
// Each load delivers one new ad or a failure after the "native" behaviour's load delay, on the
// thread that behaviour names. A loader that was not asked for unified native ads fails its
// loads. The ads carry the content set with SetContent(), or else the network's own ad described
// in the game data file data/ads/native-ad.json (headline, body, callToAction, clickUrl, images
// and adChoicesLogo as data-file paths), or else a plain sample ad; the headline is numbered per ad.
#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobNativeAd.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

class AdMobAdLoader : public std::enable_shared_from_this<AdMobAdLoader> {
  struct Key {};

public:
  static std::shared_ptr<AdMobAdLoader> Create(std::string adUnitId);
  AdMobAdLoader(Key, std::string adUnitId);

  AdEvent<std::shared_ptr<AdMobNativeAd>> OnUnifiedNativeAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;

  /// Asks this loader for unified native ads (the only kind the game uses).
  AdMobAdLoader& ForUnifiedNativeAd() {
    unified_ = true;
    return *this;
  }
  /// Starts one load.
  void LoadAd(const AdMobAdRequest& request);

  const std::string& adUnitId() const { return adUnitId_; }

  /// The content of the ads loaded from now on ("#<n>" is appended to the headline).
  static void SetContent(AdMobNativeAdContent content);
  /// A sample ad with one main picture of plain colour and no address.
  static AdMobNativeAdContent SampleContent();
  /// The ad of kContentFile (read once), or SampleContent() with one line saying why not.
  static AdMobNativeAdContent ShippedContent();
  static constexpr const char* kContentFile = "ads/native-ad.json";
  /// Back to the sample content, numbered from 1 again (AdMobNetwork::Reset calls this).
  static void ResetContent();

private:
  std::string adUnitId_;
  bool unified_ = false;
};

}  // namespace sf
