// Downloaded pictures: promotion icons and native-ad images, checked before a UI image shows them.
#include "FuzzSupport.h"
#include "platform/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  constexpr int kMaxSide = 1024;
  sf::DecodedImage image;
  std::string why;
  if (sf::ImageDecoder::Decode({data, size}, kMaxSide, image, why)) {
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) __builtin_trap();
    if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();
  }
  return 0;
}
