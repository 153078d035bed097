/*
 * Answers refused saves with a toast and a timed retry. SaveFailed() makes sure that one live
 * watch exists in the current world, and that object's Update() then does the retries; the shared
 * reference in Current() decides which instance may act.
 */
#include "profile/ProfileSaveWatch.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Toasts.h"
#include "platform/store/PreferencesStore.h"

namespace {

sf::Ref<ProfileSaveWatch>& Current() {
  static sf::Ref<ProfileSaveWatch> watch;
  return watch;
}

}  // namespace

void ProfileSaveWatch::SaveFailed() {
  static int toldOutage = 0;
  const int outage = sf::PreferencesStore::Shared().OutageNumber();
  // The last outage told outlives the watch object, so later failures with the same number stay
  // silent.
  if (outage != toldOutage) {
    toldOutage = outage;
    sf::Toasts::Show(kToastText);
  }
  sf::World* w = sf::World::Current();
  if (!w) return;
  ProfileSaveWatch* watch = Current().get();
  // A watch that belongs to another world or is about to be destroyed does not count, and a new
  // one replaces it.
  if (watch && watch->gameObject() && watch->gameObject()->world() == w && !watch->gameObject()->isPendingDestroy()) return;
  sf::GameObject* obj = w->Create(kObjectName);
  Current() = obj->AddComponent<ProfileSaveWatch>();
  w->DontDestroyOnLoad(obj);
}

void ProfileSaveWatch::Start() { nextTry_ = sf::Time::unscaledTime() + kRetrySeconds; }

void ProfileSaveWatch::Update() {
  if (Current().get() != this) return;  // a copy made from a template stays idle
  sf::PreferencesStore& store = sf::PreferencesStore::Shared();
  if (store.SaveError().empty() || !store.HasPendingChanges()) return;
  const double now = sf::Time::unscaledTime();
  if (now < nextTry_) return;
  // Set before the attempt, so a failed try waits two more seconds instead of repeating every
  // frame.
  nextTry_ = now + kRetrySeconds;
  store.Save();  // quiet while it fails; the store says when the changes are on disk again
}
