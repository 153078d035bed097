/*
 * Builds the cache paths of one card kind and checks what lies there; it writes and deletes
 * nothing. The descriptor is only tested for existence, while an icon is also decoded before its
 * path is handed out. The kind is held by reference and must outlive the object.
 */
#include "promo/PromoCacheFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/render/ImageDecoder.h"
#include "platform/store/DataFolders.h"

namespace promo {

std::string PromoCacheFiles::GetSettingsFilePath() const { return sf::DataFolders::DataFile(kind_.descriptorFile); }

bool PromoCacheFiles::ConfigFileExists() const {
  // With an error code the query does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(GetSettingsFilePath(), ec);
}

std::string PromoCacheFiles::GetImagePath(int index) const {
  return sf::DataFolders::DataFile(std::string(kind_.iconFilePrefix) + std::to_string(index) + ".png");
}

std::optional<std::string> PromoCacheFiles::GetSprite(int index) const {
  const std::string path = GetImagePath(index);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The decoded pixels are dropped: decoding only proves the picture usable, and the caller gets
  // the path.
  sf::DecodedImage image;
  std::string why;
  // A file that could not be opened has its fail bit set without end-of-file, and is reported here
  // instead of being decoded.
  if (!in.good() && !in.eof()) why = "the file cannot be read";
  else if (sf::ImageDecoder::Decode(bytes, kMaxIconSide, image, why)) return path;
  sf::Debug::LogError(std::string(kind_.logPrefix) + "icon " + std::to_string(index) + " (" + path +
                      ") is not shown: " + why + ".");
  return std::nullopt;
}

}  // namespace promo
