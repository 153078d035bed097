/*
 * Turns a panel's activation into an interstitial attempt that runs frames later, once the ping's
 * callback reaches InternetResponce. Main menu, selection and pause make a single guarded attempt;
 * game end and an offline answer use the priority walk. There AdSequence picks a number,
 * AdCallMnager picks its network, and a miss goes through Fallback back to AdSequence, until an ad
 * is shown, a number names no network or the entries run out. Each caller keeps its own count
 * between occasions, while AdsIds_VNX::adsCount is shared by all callers.
 */
#include "ads/Adscaller_VNX.h"

#include <exception>
#include <string>

#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/CheckInternetPing_Brasswick.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/net/Ping.h"
#include "platform/net/Reachability.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/PreferencesStore.h"

namespace {

// Runs one call into an ad SDK; an error it raises is logged and stops only that call.
template <class F>
bool Guarded(const char* what, F&& call) {
  // The result tells only whether the call raised no error, not whether an ad was shown; the tries
  // of the walk keep their own shown flag for that.
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    sf::Debug::LogError(std::string("Adscaller_VNX: ") + what + " failed: " + e.what());
  } catch (...) {
    sf::Debug::LogError(std::string("Adscaller_VNX: ") + what + " failed with an unknown error.");
  }
  return false;
}

}  // namespace

void Adscaller_VNX::OnEnable() { WaitToAdLoad(); }

void Adscaller_VNX::WaitToAdLoad() {
  if (!sf::Reachability::IsReachable()) return;
  CheckInternetPing_Brasswick* check = CheckInternetPing_Brasswick::_instance.get();
  if (!check) {
    sf::Debug::LogWarning("Adscaller_VNX: no connectivity check is running (it belongs in the first scene); no ad "
                          "is asked for at " + gameObject()->name() + ".");
    return;
  }
  // The answer comes frames later; the panel may have been closed by then (the rule still runs),
  // or its scene unloaded (then there is no caller left to answer).
  sf::Ref<Adscaller_VNX> self(this);
  check->CheckInternetConnection([self](bool ok, sf::Ping& ping) {
    if (Adscaller_VNX* c = self.get()) c->InternetResponce(ok, ping);
  });
}

void Adscaller_VNX::InternetResponce(bool resp, sf::Ping&) {
  if (resp) AdsCall();
  else AdmobInterstitail();
}

void Adscaller_VNX::AdsCall() {
  switch (adLocation) {
    case AdLocation::MainMenu:
      // The counter is shared with the other places: a selection or game-end occasion met earlier
      // has already raised it to 1 or more, so the first menu visit then tries an ad too.
      if (AdsIds_VNX::adsCount >= 1) ShowMainMenuAd();
      else AdsIds_VNX::adsCount = 1;  // the first main-menu visit of a run is ad-free
      break;
    case AdLocation::Selection:
      AdsIds_VNX::adsCount += 1;
      ShowSelectionAd();
      break;
    case AdLocation::Pause:
      ShowPauseAd();
      break;
    case AdLocation::GameEnd: {
      sf::PreferencesStore& store = sf::PreferencesStore::Shared();
      store.SetInt("AdsShow", 1);
      store.Save();
      AdSequence();
      AdsIds_VNX::adsCount += 1;
      break;
    }
  }
}

void Adscaller_VNX::ShowMainMenuAd() {
  Guarded("the main-menu interstitial", [] {
    if (AdMob_VNX::IsInterstitialReady()) AdMob_VNX::ShowInterstitial();
  });
}

void Adscaller_VNX::ShowSelectionAd() {
  Guarded("the selection interstitial", [] {
    if (AdMob_VNX::IsInterstitialReady()) AdMob_VNX::ShowInterstitial();
  });
}

void Adscaller_VNX::ShowPauseAd() {
  Guarded("the pause interstitial", [] {
    // One guard covers the whole chain, so an error from the video network ends the attempt
    // without asking AppLovin or AdMob.
    if (sf::VideoAdNetwork::IsReady(sf::VideoAdNetwork::kDefaultPlacement)) {
      sf::VideoAdNetwork::Show(sf::VideoAdNetwork::kDefaultPlacement);
    } else if (sf::AppLovinSdk::HasPreloadedInterstitial()) {
      sf::AppLovinSdk::ShowInterstitial();
    } else {
      sf::AppLovinSdk::PreloadInterstitial();
      if (AdMob_VNX::IsInterstitialReady()) AdMob_VNX::ShowInterstitial();
    }
  });
}

void Adscaller_VNX::AdSequence() {
  switch (count) {
    case 0: AdCallMnager(AdsIds_VNX::AdPriority0); break;
    case 1: AdCallMnager(AdsIds_VNX::AdPriority1); break;
    case 2: AdCallMnager(AdsIds_VNX::AdPriority2); break;
    case 3: AdCallMnager(AdsIds_VNX::AdPriority3); break;
    default: break;  // the list is used up
  }
}

void Adscaller_VNX::AdCallMnager(int adnum) {
  switch (adnum) {
    case 0:
    case 1: AdmobInterstitail(); break;
    case 2: VideoNetInterstitail(); break;
    case 3: ApplovinInterstial(); break;
    default: break;  // no network: the walk stops here without moving on
  }
}

void Adscaller_VNX::AdmobInterstitail() {
  bool shown = false;
  Guarded("AdMob's interstitial", [&] {
    if (AdMob_VNX::IsInterstitialReady()) {
      AdMob_VNX::ShowInterstitial();
      // Set only after ShowInterstitial returns, so an error raised there counts as a miss and the
      // walk moves on.
      shown = true;
    }
  });
  if (shown) count = 0;
  else Fallback("AdMob");
}

void Adscaller_VNX::VideoNetInterstitail() {
  bool shown = false;
  const bool ok = Guarded("the video network's interstitial", [&] {
    if (sf::VideoAdNetwork::IsReady(sf::VideoAdNetwork::kDefaultPlacement)) {
      sf::VideoAdNetwork::Show(sf::VideoAdNetwork::kDefaultPlacement);
      shown = true;
    }
  });
  // A network that merely has nothing ready leaves ok true and the loading panel in place.
  if (!ok && AdloadP) sf::Destroy(AdloadP.get());
  if (shown) count = 0;
  else Fallback("the video network");
}

void Adscaller_VNX::ApplovinInterstial() {
  bool shown = false;
  Guarded("AppLovin's interstitial", [&] {
    if (sf::AppLovinSdk::HasPreloadedInterstitial()) {
      sf::AppLovinSdk::ShowInterstitial();
      shown = true;
    } else {
      sf::AppLovinSdk::PreloadInterstitial();
    }
  });
  if (shown) count = 0;
  else Fallback("AppLovin");
}

void Adscaller_VNX::Fallback(const char* network) {
  sf::Debug::Log(std::string("Adscaller_VNX: ") + network + " has no interstitial ready (priority entry " +
                 std::to_string(count) + ").");
  // The walk itself calls no network at count 4, but an offline answer can still try AdMob then; a
  // miss leaves count at 4, a shown ad resets it to 0.
  if (count > 3) return;
  // With the default priorities and nothing ready, entries 0 and 1 both ask AdMob, 2 the video
  // network and 3 AppLovin, and count ends at 4. An offline answer at count 0 asks AdMob directly,
  // so its miss continues with entry 1.
  count += 1;
  AdSequence();
}
