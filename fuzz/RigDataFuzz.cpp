// data/rigs.json: the player rigs and the creature prices.
#include "FuzzSupport.h"
#include "content/RigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const content::RigData rigs = content::RigData::FromText(fuzz::Text(data, size), "fuzz input");
  (void)rigs;
  return 0;
}
