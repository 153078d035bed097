// data/levels.json: the city layout and the levels the gameplay scene is built from.
#include "FuzzSupport.h"
#include "content/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const content::LevelData levels = content::LevelData::FromText(fuzz::Text(data, size), "fuzz input");
  // The city builder lays out blocksX * blocksZ blocks: a file must not be able to ask for none.
  if (levels.city.blocksX < 1 || levels.city.blocksZ < 1) __builtin_trap();
  return 0;
}
