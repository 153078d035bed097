#pragma once
// A 64-bit hash of a run of bytes, for caches: it tells a changed input (the key of what a cache
// file was made from) or a damaged file (its checksum) from the one expected. Not for secrets.
#include <cstddef>
#include <cstdint>

namespace sf {

class ContentHash {
public:
  /// Hash of `size` bytes at `data`, continuing from `seed` (a previous hash, to chain runs).
  static uint64_t Of(const void* data, size_t size, uint64_t seed);
};

}  // namespace sf
