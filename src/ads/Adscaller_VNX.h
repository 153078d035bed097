#pragma once
// Decides whether an interstitial is shown at one of the game's ad places, and from which
// network. One sits on each panel that marks such a place (main menu, selection screens, pause,
// end of a level) with its place set; every activation of the panel first proves the internet
// answers (CheckInternetPing_Brasswick), then runs the rule of the place:
//
//   MainMenu   the first visit of a run is ad-free; later visits show AdMob's interstitial if ready
//   Selection  counts the occasion, then AdMob's interstitial if ready
//   Pause      the video network's default placement, else AppLovin's interstitial, else (asking
//              AppLovin to preload one) AdMob's interstitial if ready
//   GameEnd    notes "AdsShow" = 1, walks the remote priority list, counts the occasion
//
// The walk tries AdsIds_VNX::AdPriority0..3 in turn (0/1 AdMob, 2 video network, 3 AppLovin;
// another number ends the walk where it is). `count` is the entry tried next; it comes back to 0
// only when a try shows an ad, so once all four have failed this caller's later game-end
// occasions show nothing until then. When the connectivity check answers "offline", the caller
// tries AdMob (and the walk from `count`) instead of the rule of its place. Without reachability
// nothing is tried at all.
//
// An error raised by an ad SDK is logged and the game goes on without an ad. Main thread only.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sf {
class Ping;
}

class Adscaller_VNX : public sf::BehaviourOf<Adscaller_VNX> {
public:
  /// The places of the game where an interstitial may be shown.
  enum class AdLocation { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

  /// The place this caller serves (set in the scene).
  AdLocation adLocation = AdLocation::MainMenu;
  /// A loading panel, removed when the video network raises an error (set in the scene; may be
  /// none).
  sf::Ref<sf::GameObject> AdloadP;

  /// Each activation of the panel: WaitToAdLoad().
  void OnEnable() override;

  /// With any reachability, asks the connectivity check to answer InternetResponce.
  void WaitToAdLoad();
  /// The check's answer: online runs AdsCall(), offline AdmobInterstitail().
  void InternetResponce(bool resp, sf::Ping& p);
  /// The rule of the place.
  void AdsCall();
  /// AdMob's interstitial when it is ready (its readiness test loads one when it is not).
  void ShowMainMenuAd();
  void ShowSelectionAd();
  /// The pause rule.
  void ShowPauseAd();
  /// Tries the network of priority entry `count` (entries 0..3; from 4 on, nothing).
  void AdSequence();
  /// One network number: 0/1 AdMob, 2 the video network, 3 AppLovin, else nothing.
  void AdCallMnager(int adnum);
  /// One try of one network, falling back to the next priority entry when it has nothing.
  void AdmobInterstitail();
  void VideoNetInterstitail();
  void ApplovinInterstial();

  /// The priority entry tried next (0..3; 4 when the list is used up).
  int nextPriorityEntry() const { return count; }

private:
  void Fallback(const char* network);  // logs the miss, then the next entry
  int count = 0;
};
