/*
 * Stores a block of bytes behind a fixed header and checks that header step by step when reading
 * it back. Read goes from cheap checks to costly ones: presence, magic, key, length, then the
 * checksum over the contents. Write fills in the same header and hands header and contents over as
 * one string.
 */
#include "platform/store/KeyedFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/store/AtomicFile.h"
#include "platform/store/ContentHash.h"

namespace sf {
namespace {

// Written and read as raw memory, so the field order, sizes and machine byte order are the file
// format.
struct FileHeader {
  char magic[8];
  uint64_t key;
  uint64_t size;      // bytes of contents after the header
  uint64_t checksum;  // of those bytes
};

}  // namespace

KeyedFile::Contents KeyedFile::Read(const std::string& path, const Magic& magic, uint64_t key, uint64_t seed,
                                    std::string_view kind) {
  Contents c;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return c;
  auto damaged = [&c](std::string problem) {
    c.state = Contents::State::Damaged;
    c.problem = std::move(problem);
    return c;
  };
  std::ifstream in(path, std::ios::binary);
  FileHeader h;
  if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof(h))) return damaged("unreadable or cut short");
  if (std::memcmp(h.magic, magic, sizeof(Magic)) != 0) return damaged("not a " + std::string(kind));
  // Judged before length and checksum, so a file made from other inputs counts as stale even if
  // its contents are damaged.
  if (h.key != key) {
    c.state = Contents::State::Stale;
    return c;
  }
  const auto fileSize = std::filesystem::file_size(path, ec);
  // Checked before the resize, so a garbled size cannot cause a huge allocation. With 100 bytes of
  // contents the file must be exactly 132 bytes long.
  if (ec || fileSize != sizeof(h) + h.size) return damaged("of the wrong length");
  c.bytes.resize(static_cast<size_t>(h.size));
  if (!in.read(reinterpret_cast<char*>(c.bytes.data()), static_cast<std::streamsize>(h.size))) return damaged("unreadable");
  if (ContentHash::Of(c.bytes.data(), c.bytes.size(), seed) != h.checksum) return damaged("damaged (checksum)");
  c.state = Contents::State::Ok;
  return c;
}

bool KeyedFile::Write(const std::string& path, const Magic& magic, uint64_t key, uint64_t seed, const void* data,
                      size_t size, std::string& reason) {
  FileHeader h;
  std::memcpy(h.magic, magic, sizeof(Magic));
  h.key = key;
  h.size = size;
  h.checksum = ContentHash::Of(data, size, seed);
  std::string contents(reinterpret_cast<const char*>(&h), sizeof(h));
  contents.append(static_cast<const char*>(data), size);
  std::error_code ec;
  // The error is not looked at here: a bare file name has no folder to make, and the write below
  // gives the final result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return WriteFileAtomically(path, contents, reason);
}

}  // namespace sf
