/*
 * Creates the run-long objects once and wraps scene builders so that this happens before their own
 * work. Repeated calls are harmless, because one object's presence stands for the whole set.
 */
#include "content/PersistentObjects.h"

#include <utility>

#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/CheckInternetPing_Brasswick.h"
#include "ads/Data.h"
#include "ads/Lovin_VNX.h"
#include "ads/RewardedAdsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/SoundManager.h"

using namespace sf;

namespace content {

namespace {

template <class T>
GameObject* Keep(World& world, const char* name) {
  GameObject* o = world.Create(name);
  world.DontDestroyOnLoad(o);
  o->AddComponent<T>();
  return o;
}

}  // namespace

bool BuildPersistentObjects(World& world) {
  // The search for this one type decides for the whole group: when it is found, the sound manager
  // is not checked either.
  if (world.FindObjectOfType<AdsIds_VNX>(true)) return false;
  World::BuildScope scope(world);
  // The ad configuration comes first, so it has handed the identifiers over before a wrapper starts.
  Keep<AdsIds_VNX>(world, "AdsIds_VNX");
  Keep<AdMob_VNX>(world, "AdMob_VNX");
  Keep<Lovin_VNX>(world, "Lovin_VNX");
  Keep<CheckInternetPing_Brasswick>(world, "CheckInternetPing_Brasswick");
  Keep<Data>(world, "Data");
  Keep<RewardedAdsController>(world, "RewardedAdsController");
  // Checked separately, since a sound manager may exist before the ad objects do.
  if (!world.FindObjectOfType<SoundManager>(true)) Keep<SoundManager>(world, "SoundManager");
  return true;
}

std::function<void(World&)> WithPersistentObjects(std::function<void(World&)> build) {
  // The builder is moved into the closure, which owns it from then on.
  return [build = std::move(build)](World& world) {
    BuildPersistentObjects(world);
    build(world);
  };
}

}  // namespace content
