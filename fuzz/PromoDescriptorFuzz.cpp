// The promotion descriptor, as fetched from the web.
#include "FuzzSupport.h"
#include "promo/CrossPromoDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  auto d = promo::CrossPromoDescriptor::parseResponse(fuzz::Text(data, size), "com.shiftform.game", "fuzz: ");
  if (d) {
    for (const promo::AppItem& item : d->Items) (void)item;
  }
  return 0;
}
