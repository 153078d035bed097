#pragma once
// Proof that the internet answers before an ad network is asked for an ad: one ping to the
// deployment's ping target ("pingTarget"), polled once a frame, answered through a callback.
// Online means the reply came within `timeOut` seconds of waiting and took at most 119 ms.
//
// The time waited counts frame durations at the game's time scale, so while the game is paused a
// check ends only when its ping answers (or, after play resumes, when the time-out passes).
//
// One instance sits on an object of the first scene and survives scene loads; the ad callers use
// the first one made, `_instance`. One check at a time goes through CheckInternetConnection: a
// request while one runs is dropped and never answered.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace sf {
class Ping;
}

class CheckInternetPing_Brasswick : public sf::BehaviourOf<CheckInternetPing_Brasswick> {
public:
  /// The answer: whether the internet answered in time, and the finished ping (its time() is the
  /// reply time in ms, or -1 when no reply came).
  using Callback = std::function<void(bool success, sf::Ping& ping)>;

  /// Reply times of at most this many milliseconds count as online.
  static constexpr int kMaxReplyMs = 119;

  /// The first instance made; the ad callers ask it. Reads as none once that object is gone.
  static inline sf::Ref<CheckInternetPing_Brasswick> _instance;

  /// Longest time to wait for the ping, in seconds of scaled time (default 1).
  float timeOut = 1.f;

  /// Keeps the object across scene loads and publishes the first instance.
  void Awake() override;

  /// Starts a check of the deployment's ping target, unless one is running: then the request is
  /// dropped and `callback` is never called.
  void CheckInternetConnection(Callback callback);
  /// Pings `ip` at once, beside any running check, with its own time-out clock; does not look at
  /// or change the busy flag.
  void CheckPing(const std::string& ip, Callback callback);
  /// Ends the running check: works out the answer from the time waited and the ping, becomes
  /// idle, then calls `callback`.
  void PingFinished(sf::Ping& ping, const Callback& callback);

  /// True while a check started by CheckInternetConnection runs.
  bool isBusy() const { return busy; }
  /// Seconds waited so far by that check.
  float waitedSeconds() const { return tempTime; }

  /// "CheckInternetConnection" takes a Callback as its argument.
  static void RegisterMethods(sf::Methods<CheckInternetPing_Brasswick>& m) {
    m.Add("CheckInternetConnection", &CheckInternetPing_Brasswick::CheckInternetConnection);
  }

private:
  sf::Co<void> StartPing(std::string ip, Callback callback, bool ownsBusy);
  bool Answered(bool done, const sf::Ping& ping, float waited) const;

  float tempTime = 0.f;  // seconds waited by the running CheckInternetConnection check
  bool busy = false;
};
