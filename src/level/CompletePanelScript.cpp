#include "level/CompletePanelScript.h"

#include <algorithm>
#include <cmath>

#include "level/MyGameManager.h"
#include "level/TimerFormat.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"

using namespace sf;

void CompletePanelScript::Start() {
  Time::setTimeScale(1.f);
  AudioListener::setPause(false);

  Preferences* p = Preferences::Instance();
  if (TotalCoins) TotalCoins->text = std::to_string(p->Coins());

  if (MyGameManager* gm = MyGameManager::Instance.get()) {
    Remainingtime = gm->myTime;
    const int level = p->Level();
    if (level >= 1 && level <= static_cast<int>(gm->TimeForEachLevel.size())) {
      StartTime = gm->TimeForEachLevel[level - 1];
    } else {
      Debug::LogError("CompletePanelScript: level " + std::to_string(level) + " has no time limit; the time taken is unknown.");
      StartTime = Remainingtime;
    }
  }
  CompleteTime = StartTime - Remainingtime;
  const TimerFormat::Parts parts = TimerFormat::Split(CompleteTime);
  Minuts = parts.minutes;
  Seconds = parts.seconds;
  if (RemTime) RemTime->text = Minuts + ":" + Seconds;

  StartCoroutine(CountUpToTarget());
}

Co<void> CompletePanelScript::CountUpToTarget() {
  const float target = std::trunc(targetScore);
  while (currentDisplayScore < targetScore) {
    const float dt = Time::deltaTime();
    float next = std::max(std::trunc(currentDisplayScore + dt * kCountRate), 0.f);
    // Above 220 frames a second a frame's share is below one point; it still moves by one so
    // the count always reaches its target.
    if (dt > 0.f) next = std::max(next, std::trunc(currentDisplayScore) + 1.f);
    currentDisplayScore = std::min(next, target);
    if (field) field->text = std::to_string(static_cast<long long>(currentDisplayScore));
    if (currentDisplayScore >= target) break;
    co_await NextFrame();
  }
}
