/*
 * Checks how AdsIds_VNX turns remote settings, reachability, deployment settings and scene fields
 * into the class-wide values that the ad wrappers use. Inputs are prepared first, then Make
 * creates the component and the static fields are read. No test steps the world afterwards, so the
 * handover must be finished when Make returns.
 */
#include "ads/AdsIds_VNX.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"

namespace sf {
namespace {

class AdsIds_VNXTest : public test::AdsTest {
protected:
  AdsIds_VNXTest() { UseSettings(Deployment(R"({"default": {"loadDelay": 0}})")); }
  void Remote(const std::string& json) { RemoteSettings::Start(dir.Write("remote.json", json)); }
  AdsIds_VNX* Make(const std::function<void(AdsIds_VNX&)>& setUp = {}) {
    // The build scope lets setUp fill the fields before the component acts on them, as a scene
    // would; it closes when Make returns.
    World::BuildScope scope(*world);
    auto* ids = world->Create("AdsIds")->AddComponent<AdsIds_VNX>();
    if (setUp) setUp(*ids);
    return ids;
  }
  static std::vector<int> Priorities() {
    return {AdsIds_VNX::AdPriority0, AdsIds_VNX::AdPriority1, AdsIds_VNX::AdPriority2, AdsIds_VNX::AdPriority3,
            AdsIds_VNX::AdPriority4};
  }
};

// Each priority differs from its slot's default (3 against 0, 2 against 1 and so on), so a default
// cannot pass for a remote value. The key is spelled "CB_promotion", unlike the field
// CB_Promotion.
const char* kRemote = R"({"AdPriority0": 3, "AdPriority1": 2, "AdPriority2": 7, "AdPriority3": 0, "AdPriority4": 1,
  "CB_promotion": true, "BannerView": true, "AdsOn": true})";

TEST_F(AdsIds_VNXTest, OnlineTheRemoteOrderAndSwitchesAreStored) {
  Remote(kRemote);
  Make();
  EXPECT_EQ(Priorities(), (std::vector<int>{3, 2, 7, 0, 1}));
  EXPECT_TRUE(AdsIds_VNX::CB_Promotion);
  EXPECT_TRUE(AdsIds_VNX::BannerView);
  EXPECT_TRUE(AdsIds_VNX::AdsOn);
}

TEST_F(AdsIds_VNXTest, OfflineTheFixedDefaultsHoldWhateverTheRemoteSays) {
  Remote(kRemote);
  AdsIds_VNX::AdPriority0 = 9;  // left from an earlier instance of this run
  AdsIds_VNX::AdsOn = true;
  // Overrides the online state set by the AdsTest base, and must precede Make.
  Reachability::SetTestOverride(-1);
  Make();
  EXPECT_EQ(Priorities(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(AdsIds_VNX::CB_Promotion);
  EXPECT_FALSE(AdsIds_VNX::BannerView);
  EXPECT_FALSE(AdsIds_VNX::AdsOn);
}

TEST_F(AdsIds_VNXTest, MissingOrWrongRemoteValuesGiveTheDefaults) {
  // A string, a fraction and a number in place of a boolean are each refused on their own, while
  // the valid AdsOn still gets through.
  Remote(R"({"AdPriority0": "3", "AdPriority2": 2.5, "BannerView": 1, "AdsOn": true})");
  Make();
  EXPECT_EQ(Priorities(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(AdsIds_VNX::BannerView);
  EXPECT_TRUE(AdsIds_VNX::AdsOn);
}

TEST_F(AdsIds_VNXTest, HandsTheDeploymentIdsToTheWrappersUnlessTheSceneSetsThem) {
  Make([](AdsIds_VNX& ids) {
    ids.bannerSize = BannerSize::Adaptive;
    ids.bannerPosition = BannerPosition::TopLeft;
    // Only the banner id is set here, so the others must come from the deployment.
    ids.adMobBanner = "unit-banner-from-scene";
  });
  EXPECT_EQ(AdMob_VNX::bannerSize, BannerSize::Adaptive);
  EXPECT_EQ(AdMob_VNX::bannerPosition, BannerPosition::TopLeft);
  EXPECT_EQ(AdMob_VNX::bannerID, "unit-banner-from-scene");
  EXPECT_EQ(AdMob_VNX::interstitialID, "unit-inter");
  EXPECT_EQ(AdMob_VNX::rewardedAdID, "unit-rewarded");
  EXPECT_EQ(AdMob_VNX::appId, "app-1");
  EXPECT_EQ(Native_AdsController::nativeAdsID, "unit-native");
  EXPECT_EQ(Lovin_VNX::sdkKey, "key-for-tests");
  EXPECT_TRUE(VideoAdNetwork::isInitialized());
  EXPECT_FALSE(VideoAdNetwork::testMode());
  // The SDK key is handed over but must not appear in a log line.
  for (const LogEntry& e : Debug::Record()) EXPECT_EQ(e.text.find("key-for-tests"), std::string::npos) << e.text;
}

TEST_F(AdsIds_VNXTest, MissingIdsArePassedOnAndTheNetworksOnlyLog) {
  // Replaces the complete settings from the fixture's constructor with an empty "ads" section.
  UseSettings(R"({"ads": {}})");
  Make();
  EXPECT_EQ(AdMob_VNX::interstitialID, "");
  EXPECT_FALSE(VideoAdNetwork::isInitialized());
  EXPECT_TRUE(Debug::Contains("Initialize was given no game identifier"));
}

}  // namespace
}  // namespace sf
