#pragma once
// Decoding PNG and JPEG bytes (stb_image) where no window is needed: checking that a downloaded
// picture can be shown before a UI image points at it. The desktop front end draws image files
// itself; this is for code that must know first whether a file is a picture it can use.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sf {

struct DecodedImage {
  int width = 0;               ///< pixels
  int height = 0;              ///< pixels
  std::vector<uint8_t> rgba;   ///< 4 bytes a pixel, rows from the top
};

class ImageDecoder {
public:
  /// Decodes PNG or JPEG bytes (the format is read from the bytes, never from a file name). False,
  /// with `why` in words, when the bytes are no picture, are cut short, or either side is larger
  /// than `maxSide` pixels (checked before any pixel memory is taken).
  static bool Decode(std::span<const uint8_t> bytes, int maxSide, DecodedImage& out, std::string& why);
};

}  // namespace sf
