/*
 * Imitates an ad SDK with one slot for an interstitial and one for a rewarded interstitial. A load
 * moves its slot from Empty to Loading, and a timer settles it as Ready or Empty; a show empties a
 * Ready slot once the overlay has accepted the ad. Results leave as event texts through Send,
 * which runs in a network timer, so a caller gets no event before its own call has returned. Each
 * text goes to the tap first and then, on the main thread, to the listener object. The key must be
 * set before InitializeSdk, and loads asked for without a successful start fail.
 */
#include "platform/services/AppLovinSdk.h"

#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/services/AdOverlay.h"

namespace sf {
namespace {

constexpr const char* kInter = "interstitial";
constexpr const char* kRewarded = "rewardedInterstitial";

enum class Slot { Empty, Loading, Ready };

struct State {
  std::string sdkKey;  // secret
  bool initialized = false;
  std::string listener;
  Slot inter = Slot::Empty;
  Slot rewarded = Slot::Empty;
  int interLoads = 0;
  int rewardedLoads = 0;
  std::vector<std::string> sent;
  std::function<void(const std::string&)> tap;
};

// Guards the sent texts and the tap; the other fields are read without it and so belong to the
// main thread.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

State& S() {
  static State s;
  return s;
}

// Main thread: hands the text to the receiver object by name.
void DeliverToListener(const std::string& text) {
  SimulatedAdNetwork& sim = AppLovinSdk::Sim();
  const std::string listener = S().listener;
  if (listener.empty()) {
    sim.Warn("no event listener is registered; the event " + text + " is lost.");
    return;
  }
  // The receiver is looked up by name for each event, so it may be created or replaced after
  // SetEventListener; without a world or a match the text is dropped, not kept for later.
  GameObject* obj = World::Current() ? GameObject::Find(listener) : nullptr;
  if (!obj) {
    sim.Warn("no active object named \"" + listener + "\" to take the event " + text + "; it is lost.");
    return;
  }
  if (SendMessage(obj, AppLovinSdk::kEventMessage, std::string(text)) == 0)
    sim.Warn("\"" + listener + "\" has no " + AppLovinSdk::kEventMessage + " handler; the event " + text + " is lost.");
}

// In a timer (main thread): makes the text on the thread the kind's settings name.
void Send(const std::string& kind, const std::string& text) {
  SimulatedAdNetwork& sim = AppLovinSdk::Sim();
  const AdKindBehaviour b = sim.Behaviour(kind);
  std::function<void(const std::string&)> tap;
  {
    // The tap is copied so that it runs after the lock is released: a tap that calls SentEvents or
    // SetEventTap would otherwise block on this mutex.
    std::lock_guard lock(Mutex());
    S().sent.push_back(text);
    tap = S().tap;
  }
  sim.Log("event " + text);
  if (b.callbacks == AdCallbackThread::Main) {
    if (tap) tap(text);
    DeliverToListener(text);
    return;
  }
  // Deliver joins its thread before returning, so the outer lambda may capture by reference; the
  // posted job runs later and needs its own copy of the text.
  sim.Deliver(b, [&] {
    if (tap) tap(text);
    MainThreadQueue::Post([text] { DeliverToListener(text); });
  });
}

// Sends in the SDK's next step, never inside the call.
void SendSoon(const std::string& kind, const std::string& text) {
  // A delay of 0 still goes through the timer list. The lambda holds copies of both strings, since
  // the caller's may be gone when it fires.
  AppLovinSdk::Sim().After(0, [kind, text] { Send(kind, text); });
}

// Serves both kinds: the member pointer picks the slot, and the two texts are the events for
// success and failure. A call while the slot is Loading or Ready sends no event.
void Load(const char* kind, Slot State::*slot, const char* loaded, const char* failed) {
  SimulatedAdNetwork& sim = AppLovinSdk::Sim();
  State& s = S();
  if (s.*slot != Slot::Empty) {
    sim.Log(std::string(kind) + (s.*slot == Slot::Loading ? " is already loading" : " is already ready"));
    return;
  }
  // The outcome is fixed now but reported only after the load delay, so even an SDK that is off
  // passes through Loading first. In that case no fill is decided, which leaves the random
  // sequence where it was.
  const AdKindBehaviour b = sim.Behaviour(kind);
  std::string failure;
  if (!s.initialized) failure = "the SDK is not initialised";
  else if (!sim.DecideFill(b)) failure = "no fill";
  s.*slot = Slot::Loading;
  sim.Log(std::string(kind) + " loading");
  sim.After(b.loadDelaySeconds, [kind, slot, loaded, failed, failure] {
    State& s = S();
    if (s.*slot != Slot::Loading) return;  // reset meanwhile
    if (failure.empty()) {
      // The slot is settled before the event goes out, so a listener can show the ad, or after a
      // failure load again, straight from its handler.
      s.*slot = Slot::Ready;
      AppLovinSdk::Sim().Log(std::string(kind) + " loaded");
      Send(kind, loaded);
    } else {
      s.*slot = Slot::Empty;
      AppLovinSdk::Sim().Log(std::string(kind) + " failed to load: " + failure);
      Send(kind, failed);
    }
  });
}

}  // namespace

SimulatedAdNetwork& AppLovinSdk::Sim() {
  static SimulatedAdNetwork sim("applovin", "AppLovin");
  return sim;
}

void AppLovinSdk::SetSdkKey(const std::string& key) {
  S().sdkKey = key;
  Sim().Log(key.empty() ? "SDK key cleared" : "SDK key set");
}

// A rejected call also turns off an SDK that had started before. The seed is set again each time,
// so the same Random::seed() restarts the same sequence of fill draws.
void AppLovinSdk::InitializeSdk() {
  if (!Sim().OnMainThread("InitializeSdk")) return;
  Sim().Seed(Random::seed());
  const std::string& expected = Sim().Settings().sdkKey;
  if (S().sdkKey.empty()) {
    S().initialized = false;
    Sim().Error("InitializeSdk without an SDK key; no ad will load. Set \"ads.applovin.sdkKey\" in the deployment settings.");
    return;
  }
  // When the deployment names no key, any key that is not empty is accepted.
  if (!expected.empty() && S().sdkKey != expected) {
    S().initialized = false;
    Sim().Error("the SDK key was rejected: it is not this deployment's key. No ad will load.");
    return;
  }
  S().initialized = true;
  Sim().Log("initialised");
}

bool AppLovinSdk::IsInitialized() { return S().initialized; }

void AppLovinSdk::SetEventListener(const std::string& objectName) {
  S().listener = objectName;
  Sim().Log("events go to \"" + objectName + "\"");
}

const std::string& AppLovinSdk::eventListener() { return S().listener; }

void AppLovinSdk::LoadRewardedInterstitial() {
  if (!Sim().OnMainThread("LoadRewardedInterstitial")) return;
  ++S().rewardedLoads;
  Load(kRewarded, &State::rewarded, "LOADEDREWARDED", "LOADFAILED");
}

void AppLovinSdk::PreloadInterstitial() {
  if (!Sim().OnMainThread("PreloadInterstitial")) return;
  ++S().interLoads;
  Load(kInter, &State::inter, "LOADEDINTER", "LOADINTERFAILED");
}

bool AppLovinSdk::HasPreloadedInterstitial() { return S().inter == Slot::Ready; }

bool AppLovinSdk::IsIncentInterstitialReady() { return S().rewarded == Slot::Ready; }

void AppLovinSdk::ShowInterstitial() {
  if (!Sim().OnMainThread("ShowInterstitial")) return;
  SimulatedAdNetwork& sim = Sim();
  if (S().inter != Slot::Ready) {
    sim.Warn("ShowInterstitial without a preloaded interstitial; nothing is shown.");
    SendSoon(kInter, "DISPLAYFAILED");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kInter);
  AdOverlay::Handlers h;
  h.onEnd = [](bool) { SendSoon(kInter, "HIDDENINTER"); };
  // The overlay is asked before the slot is emptied, so a refusal does not use up the preloaded
  // ad.
  if (!AdOverlay::Begin({sim.displayName(), kInter, false, b.showSeconds, b.showSeconds}, std::move(h))) {
    sim.Warn("another ad is on screen; the interstitial stays preloaded.");
    SendSoon(kInter, "DISPLAYFAILED");
    return;
  }
  S().inter = Slot::Empty;
  sim.Log("interstitial shown");
  SendSoon(kInter, "DISPLAYEDINTER");
}

void AppLovinSdk::ShowRewardedInterstitial() {
  if (!Sim().OnMainThread("ShowRewardedInterstitial")) return;
  SimulatedAdNetwork& sim = Sim();
  if (S().rewarded != Slot::Ready) {
    sim.Warn("ShowRewardedInterstitial without a ready rewarded interstitial; nothing is shown.");
    SendSoon(kRewarded, "DISPLAYFAILED");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kRewarded);
  // Unlike a refusal by the overlay, a configured failure uses up the ad: the slot becomes Empty
  // and a new load is needed.
  if (b.rewardedOutcome == AdOutcome::Failed) {
    S().rewarded = Slot::Empty;
    sim.Log("rewarded interstitial failed to show (configured outcome)");
    SendSoon(kRewarded, "DISPLAYFAILED");
    return;
  }
  const bool pays = b.rewardedOutcome == AdOutcome::Finished;
  AdOverlay::Handlers h;
  // The outcome is captured when the ad goes up, so later settings do not change it. Timers due at
  // the same moment run in the order they were added, which keeps the texts in sequence: a paying
  // ad that ran out gives "REWARDAPPROVEDINFO|10|coins", "VIDEOSTOPPED", "HIDDENINTER".
  h.onEnd = [pays](bool ranToEnd) {
    if (ranToEnd && pays) {
      Sim().Log("rewarded interstitial watched to its end; reward approved");
      SendSoon(kRewarded, "REWARDAPPROVEDINFO|" + std::to_string(kRewardAmount) + "|coins");
    } else {
      Sim().Log(std::string("rewarded interstitial ") +
                (ranToEnd ? "skipped (configured outcome)" : "closed early by the player") + "; no reward");
      SendSoon(kRewarded, "USERCLOSEDEARLY");
    }
    SendSoon(kRewarded, "VIDEOSTOPPED");
    SendSoon(kRewarded, "HIDDENINTER");
  };
  if (!AdOverlay::Begin({sim.displayName(), kRewarded, true, b.showSeconds, b.showSeconds}, std::move(h))) {
    sim.Warn("another ad is on screen; the rewarded interstitial stays ready.");
    SendSoon(kRewarded, "DISPLAYFAILED");
    return;
  }
  S().rewarded = Slot::Empty;
  sim.Log("rewarded interstitial shown");
  SendSoon(kRewarded, "VIDEOBEGAN");
}

std::vector<std::string> AppLovinSdk::SentEvents() {
  std::lock_guard lock(Mutex());
  return S().sent;
}

int AppLovinSdk::InterstitialLoadsRequested() { return S().interLoads; }
int AppLovinSdk::RewardedLoadsRequested() { return S().rewardedLoads; }

void AppLovinSdk::SetEventTap(std::function<void(const std::string&)> tap) {
  std::lock_guard lock(Mutex());
  S().tap = std::move(tap);
}

// Clearing the overlay does not call the ad's end handler, so taking it down adds no events after
// the timers have been dropped. Seed 0 is the one the network is constructed with.
void AppLovinSdk::Reset() {
  Sim().ClearTimers();
  Sim().Seed(0);
  AdOverlay::Clear();
  std::lock_guard lock(Mutex());
  S() = State{};
}

}  // namespace sf
