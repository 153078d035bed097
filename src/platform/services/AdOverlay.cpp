#include "platform/services/AdOverlay.h"

#include <utility>

#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace sf {
namespace {

struct Showing {
  AdOverlayState state;
  AdOverlay::Handlers handlers;
  double endsAt = 0;  // unscaled time
  float timeScaleBefore = 1.f;
  bool pausedBefore = false;
};

// The game under the ad is suspended as a phone suspends an app behind a full-screen ad.
void Suspend(Showing& s) {
  s.timeScaleBefore = Time::timeScale();
  s.pausedBefore = AudioListener::pause();
  Time::setTimeScale(0.f);
  AudioListener::setPause(true);
}

// Back to what the game had, unless the game itself changed it while the ad was up.
void Resume(const Showing& s) {
  if (Time::timeScale() == 0.f) Time::setTimeScale(s.timeScaleBefore);
  if (AudioListener::pause()) AudioListener::setPause(s.pausedBefore);
}

std::optional<Showing>& Slot() {
  static std::optional<Showing> slot;
  return slot;
}

// Takes the ad off screen first, then reports: the end handler may put the next ad up.
void End(bool ranToEnd) {
  auto& slot = Slot();
  if (!slot) return;
  Showing s = std::move(*slot);
  slot.reset();
  Resume(s);
  Debug::Log("Ad overlay: " + s.state.network + " " + s.state.kind +
             (ranToEnd ? " ran to its end and closed" : " was closed by the player"));
  if (s.handlers.onEnd) s.handlers.onEnd(ranToEnd);
}

}  // namespace

std::optional<AdOverlayState> AdOverlay::Current() {
  auto& slot = Slot();
  if (!slot) return std::nullopt;
  AdOverlayState st = slot->state;
  st.remainingSeconds = slot->endsAt - Time::unscaledTime();
  if (st.remainingSeconds < 0) st.remainingSeconds = 0;
  return st;
}

bool AdOverlay::IsShowing() { return Slot().has_value(); }

bool AdOverlay::Close() {
  if (!Slot()) return false;
  End(false);
  return true;
}

bool AdOverlay::Skip() { return Close(); }

bool AdOverlay::Click() {
  auto& slot = Slot();
  if (!slot) return false;
  Debug::Log("Ad overlay: the player tapped the " + slot->state.network + " " + slot->state.kind);
  auto onClick = slot->handlers.onClick;
  if (onClick) onClick();
  return true;
}

bool AdOverlay::Begin(AdOverlayState state, Handlers handlers) {
  auto& slot = Slot();
  if (slot) return false;
  if (state.totalSeconds < 0) state.totalSeconds = 0;
  state.remainingSeconds = state.totalSeconds;
  const double now = Time::unscaledTime();
  Debug::Log("Ad overlay: " + state.network + " " + state.kind + " on screen for " +
             std::to_string(state.totalSeconds) + " s");
  slot = Showing{std::move(state), std::move(handlers), now};
  slot->endsAt = now + slot->state.totalSeconds;
  Suspend(*slot);
  return true;
}

void AdOverlay::Advance(double now) {
  auto& slot = Slot();
  // A small tolerance so that an ad of 3 s stepped at 1/60 s closes in frame 180, not 181.
  if (slot && now + 1e-9 >= slot->endsAt) End(true);
}

void AdOverlay::Clear() {
  if (Slot()) Resume(*Slot());
  Slot().reset();
}

}  // namespace sf
