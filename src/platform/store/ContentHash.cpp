/*
 * Folds the input into a running 64-bit value in native byte order, so hashes compare only between
 * machines of the same endianness.
 */
#include "platform/store/ContentHash.h"

#include <cstring>

namespace sf {

// Eight bytes at a time, with a final avalanche.
uint64_t ContentHash::Of(const void* data, size_t size, uint64_t h) {
  const auto* p = static_cast<const uint8_t*>(data);
  auto mix = [&h](uint64_t word) {
    h ^= word;
    h *= 0x9E37'79B9'7F4A'7C15ull;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    mix(word);
  }
  uint64_t tail = 0;
  if (size > i) std::memcpy(&tail, p + i, size - i);
  // The length separates tails that differ only in trailing zeros: bytes 41 and 41 00 load the
  // same tail but have lengths 1 and 2.
  mix(tail ^ (uint64_t(size) << 56));
  h ^= h >> 33;
  h *= 0xFF51'AFD7'ED55'8CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace sf
