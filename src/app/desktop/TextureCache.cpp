#include "app/desktop/TextureCache.h"

#include <system_error>

#include <epoxy/gl.h>

#include "app/desktop/ImageFile.h"

namespace sf::desktop {
namespace {
// How often (in lookups) a cached file's time stamp is looked at again: cheap enough for
// hundreds of images a frame, quick enough to pick up a refreshed download.
constexpr uint64_t kRecheckEvery = 256;

unsigned Upload(const ImagePixels& img) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

const TextureCache::Texture& TextureCache::Get(const std::string& path) {
  ++calls_;
  auto [it, fresh] = entries_.try_emplace(path);
  Entry& e = it->second;
  if (!fresh && calls_ - e.lastChecked < kRecheckEvery) return e.texture;
  e.lastChecked = calls_;

  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(path, ec);
  const bool exists = !ec;
  if (!fresh && exists == e.exists && (!exists || stamp == e.stamp)) return e.texture;
  e.exists = exists;
  e.stamp = stamp;

  if (e.texture.id) glDeleteTextures(1, &e.texture.id);
  e.texture = {};
  const ImagePixels img = ImageFile::Load(path);  // logs when unreadable
  if (!img.Empty()) e.texture = {Upload(img), img.width, img.height};
  return e.texture;
}

void TextureCache::Clear() {
  for (auto& [path, e] : entries_) {
    if (e.texture.id) glDeleteTextures(1, &e.texture.id);
  }
  entries_.clear();
}

}  // namespace sf::desktop
