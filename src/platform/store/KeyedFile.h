#pragma once
// A cache file that says what it was made from: an eight-byte magic naming its kind, the 64-bit
// key of the inputs it was made from, and the size and checksum of its contents. A reader tells
// a file made from other inputs (stale: make it afresh, quietly) from a damaged one (say so, make
// it afresh, replace it). Written whole or not at all (WriteFileAtomically).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class KeyedFile {
public:
  using Magic = char[8];

  struct Contents {
    enum class State { Missing, Stale, Damaged, Ok };
    State state = State::Missing;
    std::string problem;         ///< for Damaged: what is wrong ("of the wrong length", ...)
    std::vector<uint8_t> bytes;  ///< for Ok: the contents
  };

  /// Reads `path`, expecting `magic` and `key`; the checksum continues from `seed`. `kind` names
  /// the file in a problem ("not a <kind>").
  static Contents Read(const std::string& path, const Magic& magic, uint64_t key, uint64_t seed,
                       std::string_view kind);
  /// Writes `size` bytes at `data` under `magic` and `key` (checksum from `seed`), creating the
  /// folder. False, with `reason`, when it cannot; the old file, if any, is left as it was.
  static bool Write(const std::string& path, const Magic& magic, uint64_t key, uint64_t seed, const void* data,
                    size_t size, std::string& reason);
};

}  // namespace sf
