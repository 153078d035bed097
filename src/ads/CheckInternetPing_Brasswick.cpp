#include "ads/CheckInternetPing_Brasswick.h"

#include <memory>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/net/Ping.h"
#include "platform/store/DeploymentSettings.h"

void CheckInternetPing_Brasswick::Awake() {
  sf::DontDestroyOnLoad(gameObject());
  if (!_instance) _instance = this;
}

void CheckInternetPing_Brasswick::CheckInternetConnection(Callback callback) {
  if (busy) return;
  busy = true;
  StartCoroutine(StartPing(sf::DeploymentSettings::Current().pingTarget, std::move(callback), true));
}

void CheckInternetPing_Brasswick::CheckPing(const std::string& ip, Callback callback) {
  StartCoroutine(StartPing(ip, std::move(callback), false));
}

bool CheckInternetPing_Brasswick::Answered(bool done, const sf::Ping& ping, float waited) const {
  return done && waited < timeOut && ping.time() >= 0 && ping.time() <= kMaxReplyMs;
}

void CheckInternetPing_Brasswick::PingFinished(sf::Ping& ping, const Callback& callback) {
  const bool success = Answered(ping.time() >= 0, ping, tempTime);
  busy = false;
  tempTime = 0.f;
  if (callback) callback(success, ping);
}

sf::Co<void> CheckInternetPing_Brasswick::StartPing(std::string ip, Callback callback, bool ownsBusy) {
  // If the sequence is stopped before it ends (its object deactivated), the check must not stay
  // busy for the rest of the run, or no ad would ever be asked for again.
  struct Release {
    CheckInternetPing_Brasswick* self;
    bool armed;
    ~Release() {
      if (armed) {
        self->busy = false;
        self->tempTime = 0.f;
      }
    }
  } release{this, ownsBusy};

  auto ping = std::make_unique<sf::Ping>(ip);
  float ownWait = 0.f;  // a CheckPing sequence keeps its own clock
  float& waited = ownsBusy ? tempTime : ownWait;
  bool done = false;
  for (;;) {
    if (!ping->sent()) break;  // refused or not an address: no reply can come, answer now
    if (ping->isDone()) {
      done = true;
      break;
    }
    if (waited >= timeOut) break;
    waited += sf::Time::deltaTime();
    co_await sf::EndOfFrame();
  }

  if (ownsBusy) {
    release.armed = false;
    PingFinished(*ping, callback);
  } else if (callback) {
    callback(Answered(done, *ping, waited), *ping);
  }
}
