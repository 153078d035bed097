#include "platform/render/ImageDecoder.h"

#include <climits>

#include <stb_image.h>

namespace sf {

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, int maxSide, DecodedImage& out, std::string& why) {
  out = {};
  if (bytes.empty()) {
    why = "the file is empty";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "the file is too large";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    why = std::string("not a PNG or JPEG picture (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    return false;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    why = std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than the " + std::to_string(maxSide) +
          " x " + std::to_string(maxSide) + " allowed";
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    why = std::string("the picture cannot be decoded (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
          ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace sf
