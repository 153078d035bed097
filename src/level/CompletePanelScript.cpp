/*
 * Fills the level-complete panel once, in Start, from the saved profile and the running manager's
 * timer, then leaves a coroutine to raise the score over the following frames. The manager stops
 * game time and audio just before it activates this panel, so Start lifts both first.
 * CountUpToTarget makes no progress in a frame whose delta time is zero.
 */
#include "level/CompletePanelScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

  bool known = true;
  // Without a manager, StartTime and Remainingtime keep the values they already hold, and their
  // difference is still shown unless it is negative.
  if (MyGameManager* gm = MyGameManager::Instance.get()) {
    Remainingtime = gm->myTime;
    const int level = gm->playedLevel();
    if (level >= 1 && level <= static_cast<int>(gm->TimeForEachLevel.size())) {
      StartTime = gm->TimeForEachLevel[level - 1];
    } else {
      Debug::LogError("CompletePanelScript: level " + std::to_string(level) + " has no time limit; the time taken is unknown.");
      // Makes CompleteTime 0 instead of a difference from an unrelated limit.
      StartTime = Remainingtime;
      known = false;
    }
  }
  CompleteTime = StartTime - Remainingtime;
  if (known && CompleteTime < 0.f) {
    // More time left than the level ever had: the timer did not start from this level's limit.
    char line[160];
    std::snprintf(line, sizeof line, "CompletePanelScript: the level took a negative time (%.1f s limit, %.1f s left); the time taken is unknown.",
                  StartTime, Remainingtime);
    Debug::LogError(line);
    known = false;
  }
  const TimerFormat::Parts parts = TimerFormat::Split(CompleteTime);
  Minuts = parts.minutes;
  Seconds = parts.seconds;
  if (RemTime) RemTime->text = known ? Minuts + ":" + Seconds : std::string(kUnknownTime);

  StartCoroutine(CountUpToTarget());
}

Co<void> CompletePanelScript::CountUpToTarget() {
  const float target = std::trunc(targetScore);
  while (currentDisplayScore < targetScore) {
    const float dt = Time::deltaTime();
    // Truncation drops the fraction every frame: at 0.016 s the step is 3.52, so 0 becomes 3, then
    // 6.
    float next = std::max(std::trunc(currentDisplayScore + dt * kCountRate), 0.f);
    // Above 220 frames a second a frame's share is below one point; it still moves by one so
    // the count always reaches its target.
    if (dt > 0.f) next = std::max(next, std::trunc(currentDisplayScore) + 1.f);
    currentDisplayScore = std::min(next, target);
    if (field) field->text = std::to_string(static_cast<long long>(currentDisplayScore));
    // A fractional target needs this exit: for 99.5 the count stops at 99, which the loop
    // condition still finds too low.
    if (currentDisplayScore >= target) break;
    co_await NextFrame();
  }
}
