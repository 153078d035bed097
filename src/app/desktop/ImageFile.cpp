/*
 * Loads picture files into RGBA pixels and writes such pixels out as PNG. Loading reads the whole
 * file into memory before decoding it; saving writes a neighbouring temporary file and renames it
 * over the target. Failures are logged and come back as an empty image or false.
 */
#include "app/desktop/ImageFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <stb_image_write.h>

#include "platform/core/Debug.h"
#include "platform/render/ImageDecoder.h"

namespace sf::desktop {

glm::u8vec4 ImagePixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In an image 10 pixels wide, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

ImagePixels ImageFile::Load(const std::string& path) {
  // Through the game's one checked decoder: pictures drawn here may have come from the web
  // (promotion icons in the data folder).
  ImagePixels img;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage decoded;
  // A failed open sets failbit, not badbit, so it needs its own test.
  std::string why = in.bad() || (!in.is_open()) ? "it cannot be read" : "";
  if (why.empty() && ImageDecoder::Decode(bytes, kMaxSide, decoded, why)) {
    img.width = decoded.width;
    img.height = decoded.height;
    img.rgba = std::move(decoded.rgba);
    return img;
  }
  Debug::LogWarning("Cannot read image '" + path + "': " + why + ". It needs to be a PNG or JPEG file.");
  return img;
}

bool ImageFile::SavePng(const std::string& path, const ImagePixels& image) {
  // The encoder gets a bare pointer and reads width * height * 4 bytes, so a shorter buffer is
  // refused here.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    Debug::LogError("Cannot write image '" + path + "': there are no pixels to write.");
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // The result is not checked here: without the folder the write below fails and is logged.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".part";
  if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Debug::LogError("Cannot write image '" + path + "': check that its folder is writable.");
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    // Logged before the removal, which overwrites ec.
    Debug::LogError("Cannot write image '" + path + "': " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace sf::desktop
