#pragma once
// Decodes the bytes of a RIFF/WAVE file into mono float samples at a wanted rate. Every size and
// offset in the file is checked against the bytes actually there; nothing is trusted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sf {

class WavDecoder {
public:
  /// Largest file accepted, bytes (about ten minutes of CD-quality stereo).
  static constexpr size_t kMaxBytes = 128u * 1024u * 1024u;

  /// Fills `out` and returns true, or returns false with `error` saying what is wrong.
  static bool Decode(const uint8_t* data, size_t size, int targetRate, std::vector<float>& out, std::string& error);
};

}  // namespace sf
