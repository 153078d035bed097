#include "app/desktop/ImageFile.h"

#include <filesystem>
#include <system_error>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Debug.h"

namespace sf::desktop {

glm::u8vec4 ImagePixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

ImagePixels ImageFile::Load(const std::string& path) {
  ImagePixels img;
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Debug::LogWarning("Cannot read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                      ". It needs to be a PNG or JPEG file.");
    return img;
  }
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

bool ImageFile::SavePng(const std::string& path, const ImagePixels& image) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    Debug::LogError("Cannot write image '" + path + "': there are no pixels to write.");
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".part";
  if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Debug::LogError("Cannot write image '" + path + "': check that its folder is writable.");
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    Debug::LogError("Cannot write image '" + path + "': " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace sf::desktop
