#pragma once
// The game's real scenes with the ad services of its first scene: fresh simulated networks, the
// device online with an internet that answers pings in 15 ms, a harmless address opener, and a
// deployment made of the shipped settings with one of the data/ overlays laid over them.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/CheckInternetPing_Brasswick.h"
#include "ads/Data.h"
#include "ads/Lovin_VNX.h"
#include "ads/RewardedAdsController.h"
#include "support/GameSceneTest.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/net/OpenAddress.h"
#include "platform/net/Ping.h"
#include "platform/net/Reachability.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/Toasts.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/RemoteSettings.h"
#include "profile/Preferences.h"

namespace sf::test {

/// Set up for the life of a test (a member of its fixture, made after the scene fixture).
class AdScenes {
public:
  AdScenes() {
    MainThreadQueue::Clear();
    Reset();
    Reachability::SetTestOverride(1);
    Ping::SetFakePeer([](const std::string&) { return std::optional<int>(15); });
    ::setenv("SHIFTFORM_OPENER", "/bin/true", 1);
    OpenAddress::ClearOpened();
  }
  ~AdScenes() {
    Reset();
    OpenAddress::WaitForOpeners(2000);
    ::unsetenv("SHIFTFORM_OPENER");
    Ping::SetFakePeer({});
    Reachability::SetTestOverride(0);
    RemoteSettings::Reset();
    DeploymentSettings::SetCurrent({});
    MainThreadQueue::Clear();
  }
  AdScenes(const AdScenes&) = delete;
  AdScenes& operator=(const AdScenes&) = delete;

  /// The networks fresh, nothing on screen, the run's class-wide ad state back at its start.
  static void Reset() {
    ClearAdNetworks();
    Toasts::Clear();
    AdMob_VNX::ResetForTests();
    AdsIds_VNX::adsCount = 0;
    Data::value = 0;
    Data::ClearRewardHandlers();
  }

  /// The ad services as the first scene holds them: the configuration first, then the wrappers,
  /// the reward routing and the connectivity check, on one object that they keep across loads.
  static GameObject* MakeServices(World& world) {
    World::BuildScope scope(world);
    GameObject* o = world.Create("AdServices");
    o->AddComponent<AdsIds_VNX>();
    o->AddComponent<AdMob_VNX>();
    o->AddComponent<Lovin_VNX>();
    o->AddComponent<Data>();
    o->AddComponent<RewardedAdsController>();
    o->AddComponent<CheckInternetPing_Brasswick>();
    return o;
  }

  /// A new world holding the ad services, with the shipped deployment and `overlay` over it
  /// (a full path, or the name of a file in data/); runs their Start.
  static void NewWorld(std::unique_ptr<World>& world, const std::string& overlay) {
    LoadSceneDeployment(overlay.starts_with("/") ? overlay : SHIFTFORM_SOURCE_DIR "/data/" + overlay);
    world.reset();
    Time::Reset();
    Input::Reset();
    Debug::ClearRecord();
    world = std::make_unique<World>();
    MakeServices(*world);
    world->Step(1.f / 60.f);
  }

  /// NewWorld, then challenge level 1 with the first rig on a fresh profile (the tutorial seen),
  /// past its briefing, with a second for the first ads to load. False when the scene failed.
  static bool PlayLevelOne(std::unique_ptr<World>& world, const std::string& overlay) {
    NewWorld(world, overlay);
    Preferences* p = Preferences::Instance();
    p->SetGameMode(2);
    p->SetLevel(1);
    p->SetItemselected(1);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
    if (!world->LoadSceneNow("Main_Scene 1")) return false;
    for (int i = 0; i < 2; ++i) world->Step(1.f / 60.f);
    if (!world->Click("GameCanvas/InstructionPanel/btn_Done")) return false;
    for (int i = 0; i < 60; ++i) world->Step(1.f / 60.f);
    return true;
  }

  /// The default start on the shipped deployment with `overlayPath` (a full path) over it: the
  /// scene of build index 0, frames until the main menu is up (its splash makes the ad services),
  /// the privacy notice accepted. False when the menu did not come up.
  static bool StartTheGame(std::unique_ptr<World>& world, const std::string& overlayPath) {
    LoadSceneDeployment(overlayPath);
    world.reset();
    Time::Reset();
    Input::Reset();
    Debug::ClearRecord();
    world = std::make_unique<World>();
    const SceneInfo* first = World::FindScene(0);
    if (!first || !world->LoadSceneNow(first->name)) return false;
    for (int f = 0; f < 300 && world->activeSceneName() != "MainMenu"; ++f) world->Step(1.f / 60.f);
    world->Step(1.f / 60.f);
    if (GameObject* notice = world->Find("MenuCanvas/Privacy_Panel"); notice && notice->activeInHierarchy())
      world->Click("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
    world->Step(1.f / 60.f);
    return world->activeSceneName() == "MainMenu";
  }

  /// The network and kind of the full-screen ad on screen ("AdMob interstitial"), or "".
  static std::string OnScreen() {
    auto s = AdOverlay::Current();
    return s ? s->network + " " + s->kind : "";
  }
};

}  // namespace sf::test
