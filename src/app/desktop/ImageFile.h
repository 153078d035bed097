#pragma once
// Reading PNG/JPEG files into RGBA pixels and writing PNG screenshots (stb_image).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sf::desktop {

struct ImagePixels {
  int width = 0;               ///< pixels
  int height = 0;              ///< pixels
  std::vector<uint8_t> rgba;   ///< 4 bytes a pixel, rows from the top

  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel at column x, row y from the top (0..255 per channel); black outside the image.
  glm::u8vec4 At(int x, int y) const;
};

class ImageFile {
public:
  /// Pictures larger than this many pixels on a side are not loaded.
  static constexpr int kMaxSide = 8192;

  /// Decodes a PNG or JPEG file (at most kMaxSide a side). A missing or broken file is logged
  /// (with its path) and gives an empty image.
  static ImagePixels Load(const std::string& path);
  /// Writes a PNG, creating the folder if needed; writes to a temporary name and renames, so a
  /// half-written file never has the final name. Returns false (and logs) on failure.
  static bool SavePng(const std::string& path, const ImagePixels& image);
};

}  // namespace sf::desktop
