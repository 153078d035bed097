/*
 * Takes a banner, an interstitial and a rewarded video through creation, event wiring, loading,
 * showing and replacement. Start turns the chosen size and anchor into SDK values and begins the
 * two full-screen loads; a banner is loaded only once RequestBanner is called. SDK events pass
 * through OnMain to static handlers, which log, pay out or load the next ad. interstitialOnScreen
 * ties showing to closing: while it is set, RequestInterstitial leaves the current ad alone.
 */
#include "ads/AdMob_VNX.h"

#include <functional>

#include "ads/Data.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/DeviceDisplay.h"
#include "platform/services/Toasts.h"
#include "platform/store/DeploymentSettings.h"

namespace {

// Runs `fn` on the main thread: now when the SDK reported there, else at the start of the next
// frame. Only class-wide state is touched, so nothing can be gone by then.
void OnMain(std::function<void()> fn) {
  // On the main thread the handler finishes before the SDK's report returns; from another thread
  // it is only queued, so the SDK carries on before it has run.
  if (sf::MainThreadQueue::IsMainThread()) fn();
  else sf::MainThreadQueue::Post(std::move(fn));
}

sf::AdMobAdPosition ToSdk(BannerPosition p) {
  switch (p) {
    case BannerPosition::Bottom: return sf::AdMobAdPosition::Bottom;
    case BannerPosition::Top: return sf::AdMobAdPosition::Top;
    case BannerPosition::TopLeft: return sf::AdMobAdPosition::TopLeft;
    case BannerPosition::TopRight: return sf::AdMobAdPosition::TopRight;
    case BannerPosition::BottomLeft: return sf::AdMobAdPosition::BottomLeft;
    case BannerPosition::BottomRight: return sf::AdMobAdPosition::BottomRight;
    case BannerPosition::Center: return sf::AdMobAdPosition::Center;
  }
  // Reached only by a value outside the enumerators, such as one cast from a bad integer.
  return sf::AdMobAdPosition::Bottom;
}

}  // namespace

void AdMob_VNX::RegisterMethods(sf::Methods<AdMob_VNX>& m) {
  // The pointers go to the non-static Call wrappers, which forward to the static methods.
  // Operations are registered under these strings, so changing one breaks any button that still
  // uses the old name.
  m.Add("RequestBanner", &AdMob_VNX::CallRequestBanner);
  m.Add("HideBanner", &AdMob_VNX::CallHideBanner);
  m.Add("DestroyBanner", &AdMob_VNX::CallDestroyBanner);
  m.Add("ShowInterstitial", &AdMob_VNX::CallShowInterstitial);
  m.Add("ShowRewardedAdmob", &AdMob_VNX::CallShowRewardedAdmob);
}

void AdMob_VNX::Start() {
  sf::AdMobNetwork::SetiOSAppPauseOnBackground(true);
  sf::AdMobNetwork::Initialize(appId);
  sf::DontDestroyOnLoad(gameObject());

  // Has to come before the first RequestBanner, which passes adPosition and adSize as they stand;
  // until here they hold the defaults, a standard banner at the bottom.
  adPosition = ToSdk(bannerPosition);
  switch (bannerSize) {
    case BannerSize::Banner: adSize = sf::AdMobAdSize::Banner(); break;
    case BannerSize::SmartBanner: adSize = sf::AdMobAdSize::SmartBanner(); break;
    case BannerSize::MediumRectangle: adSize = sf::AdMobAdSize::MediumRectangle(); break;
    case BannerSize::IABBanner: adSize = sf::AdMobAdSize::IABBanner(); break;
    case BannerSize::Leaderboard: adSize = sf::AdMobAdSize::Leaderboard(); break;
    case BannerSize::Adaptive: {
      // A safe width of zero or less falls back to the full display width. Dividing by the device
      // scale turns pixels into density-independent units, and the cast drops the fraction: 1080
      // pixels at scale 2.625 give 411.4, so 411 is requested.
      const float safe = sf::DeviceDisplay::safeAreaWidthPixels();
      const float w = safe > 0 ? safe : static_cast<float>(sf::DeviceDisplay::widthPixels());
      const int n = static_cast<int>(w / sf::AdMobNetwork::GetDeviceScale());
      sf::Debug::Log("requesting width: " + std::to_string(n));
      adSize = sf::AdMobAdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(n);
      break;
    }
  }

  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

sf::AdMobAdRequest AdMob_VNX::CreateAdRequest() {
  sf::AdMobAdRequest r;
  const std::string device = sf::DeploymentSettings::Current().Network("admob").Id("testDevice");
  // Without a test device in the deployment the request stays plain.
  if (!device.empty()) r.AddTestDevice(device);
  return r;
}

void AdMob_VNX::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = sf::AdMobBannerView::Create(bannerID, adSize, adPosition);
  // Handlers are attached before LoadAd so that a report made during that call is not missed. The
  // failure lambda copies the message, because the reference may be gone by the time a queued
  // handler runs.
  bannerView->OnAdLoaded.Add([] { OnMain(HandleAdLoaded); });
  bannerView->OnAdFailedToLoad.Add([](const std::string& m) { OnMain([m] { HandleAdFailedToLoad(m); }); });
  bannerView->OnAdOpening.Add([] { OnMain(HandleAdOpened); });
  bannerView->OnAdClosed.Add([] { OnMain(HandleAdClosed); });
  bannerView->OnAdLeavingApplication.Add([] { OnMain(HandleAdLeftApplication); });
  bannerView->LoadAd(CreateAdRequest());
}

void AdMob_VNX::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdMob_VNX::DestroyBanner() {
  if (bannerView) bannerView->Destroy();
}

void AdMob_VNX::RequestInterstitial() {
  if (interstitial && interstitialOnScreen) {
    // Destroying the ad on screen would silence it: its opened, left-application and closed
    // reports would never come. Its closed report asks for the next one instead.
    sf::Debug::Log("AdMob_VNX: the next interstitial is requested once the one on screen has closed.");
    return;
  }
  if (interstitial) interstitial->Destroy();
  interstitial = sf::AdMobInterstitialAd::Create(interstitialID);
  interstitial->OnAdLoaded.Add([] { OnMain(HandleInterstitialLoaded); });
  interstitial->OnAdFailedToLoad.Add([](const std::string& m) { OnMain([m] { HandleInterstitialFailedToLoad(m); }); });
  interstitial->OnAdOpening.Add([] { OnMain(HandleInterstitialOpened); });
  interstitial->OnAdClosed.Add([] { OnMain(HandleInterstitialClosed); });
  interstitial->OnAdLeavingApplication.Add([] { OnMain(HandleInterstitialLeftApplication); });
  interstitial->LoadAd(CreateAdRequest());
}

bool AdMob_VNX::IsInterstitialReady() {
  if (interstitial && interstitial->IsLoaded()) return true;
  RequestInterstitial();
  return false;
}

void AdMob_VNX::ShowInterstitial() {
  if (interstitial) {
    interstitial->Show();
    // Read after Show, since the ad may not have come up. If it is showing, the request below
    // returns early and HandleInterstitialClosed loads the next one; if not, the flag is false and
    // the request replaces the ad at once.
    interstitialOnScreen = interstitial->state() == sf::AdMobAdState::Showing;
  } else sf::Debug::LogWarning("AdMob_VNX: ShowInterstitial before any interstitial was requested; loading one now.");
  RequestInterstitial();
}

void AdMob_VNX::CreateAndLoadRewardedAd() {
  rewardedAd = sf::AdMobRewardedAd::Create(rewardedAdID);
  rewardedAd->OnAdLoaded.Add([] { OnMain(HandleRewardedAdLoaded); });
  rewardedAd->OnAdFailedToLoad.Add([](const std::string& m) { OnMain([m] { HandleRewardedAdFailedToLoad(m); }); });
  rewardedAd->OnAdOpening.Add([] { OnMain(HandleRewardedAdOpening); });
  rewardedAd->OnAdFailedToShow.Add([](const std::string& m) { OnMain([m] { HandleRewardedAdFailedToShow(m); }); });
  rewardedAd->OnUserEarnedReward.Add([](const sf::AdMobReward& r) { OnMain([r] { HandleUserEarnedReward(r); }); });
  rewardedAd->OnAdClosed.Add([] { OnMain(HandleRewardedAdClosed); });
  rewardedAd->LoadAd(CreateAdRequest());
}

void AdMob_VNX::ShowRewardedAdmob() {
  if (rewardedAd && rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    // The new video does not appear by itself once loaded, as HandleRewardedAdLoaded does nothing;
    // the caller has to ask again.
    CreateAndLoadRewardedAd();
    sf::Debug::Log("Rewarded ad is not ready yet");
  }
}

void AdMob_VNX::HandleAdLoaded() { sf::Debug::Log("HandleAdLoaded event received."); }
void AdMob_VNX::HandleAdFailedToLoad(const std::string& message) {
  sf::Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
}
void AdMob_VNX::HandleAdOpened() { sf::Debug::Log("HandleAdOpened event received"); }
void AdMob_VNX::HandleAdClosed() { sf::Debug::Log("HandleAdClosed event received"); }
void AdMob_VNX::HandleAdLeftApplication() { sf::Debug::Log("HandleAdLeftApplication event received"); }

void AdMob_VNX::HandleInterstitialLoaded() { sf::Debug::Log("HandleInterstitialLoaded event received."); }
// Starts no retry: the next load comes from a later call of IsInterstitialReady, ShowInterstitial
// or RequestInterstitial.
void AdMob_VNX::HandleInterstitialFailedToLoad(const std::string& message) {
  sf::Debug::Log("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdMob_VNX::HandleInterstitialOpened() { sf::Debug::Log("HandleInterstitialOpened event received"); }
void AdMob_VNX::HandleInterstitialClosed() {
  // Cleared before the request: with the flag still set, RequestInterstitial would return early
  // and no next ad would load.
  interstitialOnScreen = false;
  RequestInterstitial();
  sf::Debug::Log("HandleInterstitialClosed event received");
}
void AdMob_VNX::HandleInterstitialLeftApplication() {
  sf::Debug::Log("HandleInterstitialLeftApplication event received");
}

void AdMob_VNX::HandleRewardedAdLoaded() {}
void AdMob_VNX::HandleRewardedAdFailedToLoad(const std::string&) {}
void AdMob_VNX::HandleRewardedAdOpening() {}
void AdMob_VNX::HandleRewardedAdFailedToShow(const std::string&) {}

void AdMob_VNX::HandleUserEarnedReward(const sf::AdMobReward&) {
  // Pays on the earned report, not on close, so a video closed without that report gives nothing.
  // The reward's own amount is ignored.
  Data::RewardedAdWatched();
  sf::Toasts::Show("Reward hase added");
}

void AdMob_VNX::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }

void AdMob_VNX::ResetForTests() {
  bannerView.reset();
  interstitial.reset();
  // Left set, the flag would block every request made after the next interstitial is created,
  // until a closed report arrived.
  interstitialOnScreen = false;
  rewardedAd.reset();
}
