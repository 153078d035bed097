// data/store.json: the store's coin packs.
#include "FuzzSupport.h"
#include "content/StoreData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const content::StoreData store = content::StoreData::Load(fuzz::WriteScratch("store.json", data, size));
  for (const content::StorePack& p : store.packs) {
    // The store screen divides and pays with these: whatever the file says, they stay in range.
    if (p.videos < 1 || p.videos > content::StoreData::kMaxVideos) __builtin_trap();
    if (p.coins < 1 || p.coins > content::StoreData::kMaxCoins) __builtin_trap();
  }
  return 0;
}
