#pragma once
// GL textures made from image files, by path, for the UI. Desktop front end only; needs the GL
// context current.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace sf::desktop {

class TextureCache {
public:
  struct Texture {
    unsigned id = 0;   ///< GL texture name; 0 when the file could not be read
    int width = 0;     ///< pixels
    int height = 0;    ///< pixels
  };

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture for this file, loaded on first use and again when the file changes on disk. A
  /// file that cannot be read is logged once and gives id 0 until it changes.
  const Texture& Get(const std::string& path);
  /// Deletes every texture (call before the GL context goes).
  void Clear();

private:
  struct Entry {
    Texture texture;
    std::filesystem::file_time_type stamp{};
    bool exists = false;
    uint64_t lastChecked = 0;  ///< Get() call count at the last look at the file
  };
  std::unordered_map<std::string, Entry> entries_;
  uint64_t calls_ = 0;
};

}  // namespace sf::desktop
