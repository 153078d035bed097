/*
 * Turns the bytes of a RIFF/WAVE file into mono samples in -1..1 at the caller's rate. Decode
 * walks the chunks once, keeping the layout from the format chunk and a pointer to the sample
 * data, and checks only after the walk that both were found, so either may come first. ReadSample
 * then converts each sample, the channels of a frame are averaged, and linear interpolation
 * changes the rate. A failure leaves `out` empty and the reason in `error`.
 */
#include "platform/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sf {
namespace {

constexpr double kMaxSeconds = 600.0;

// Builds the value byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters. The top byte is widened before its shift because a byte of 0x80 or more shifted by 24
// does not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// One sample of the given encoding as -1..1.
float ReadSample(const uint8_t* p, int bytes, bool isFloat) {
  if (isFloat) {
    if (bytes == 4) {
      float f;
      uint32_t u = U32(p);
      std::memcpy(&f, &u, 4);
      // NaN and infinity become silence: a NaN would pass through the averaging and the clamp in
      // Decode and spread to interpolated neighbours.
      return std::isfinite(f) ? f : 0.f;
    }
    uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return std::isfinite(d) ? static_cast<float>(d) : 0.f;
  }
  switch (bytes) {
    case 1: return (static_cast<int>(p[0]) - 128) / 128.f;  // 8-bit WAV is unsigned
    case 2: return static_cast<int16_t>(U16(p)) / 32768.f;
    case 3: {
      int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign of the 24-bit value by hand: 0xFFFFFF is 16777215, less 16777216 gives
      // -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.f;
    }
    default: return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

bool WavDecoder::Decode(const uint8_t* data, size_t size, int targetRate, std::vector<float>& out, std::string& error) {
  out.clear();
  if (size > kMaxBytes) {
    error = "the file is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
    return false;
  }
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "it is not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  bool isFloat = false;
  int channels = 0, rate = 0, bytesPerSample = 0, blockAlign = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0;

  size_t at = 12;
  // A whole 8-byte chunk header must fit, which also keeps `size - body` below from wrapping
  // around.
  while (at + 8 <= size) {
    const uint8_t* id = data + at;
    const size_t declared = U32(data + at + 4);
    const size_t body = at + 8;
    const size_t available = size - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (declared < 16 || declared > available) {
        error = "its format chunk is cut short";
        return false;
      }
      const uint8_t* f = data + body;
      uint16_t tag = U16(f);
      channels = U16(f + 2);
      rate = static_cast<int>(U32(f + 4));
      blockAlign = U16(f + 12);
      const int bits = U16(f + 14);
      if (tag == 0xFFFE) {  // extensible: the real format is the first two bytes of the sub-format
        // The sub-format sits at offset 24, beyond the 16 bytes checked so far.
        if (declared < 40) {
          error = "its extensible format chunk is cut short";
          return false;
        }
        tag = U16(f + 24);
      }
      if (tag != 1 && tag != 3) {
        error = "it is compressed (format " + std::to_string(tag) + "); only PCM and float WAV are read";
        return false;
      }
      isFloat = tag == 3;
      bytesPerSample = (bits + 7) / 8;
      const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!bitsOk) {
        error = "it has " + std::to_string(bits) + "-bit samples, which are not supported";
        return false;
      }
      // The block size must match exactly, such as 2 channels * 2 bytes = 4. This makes it a
      // nonzero divisor for the frame count and keeps the reads of all channels inside their
      // frame.
      if (channels < 1 || channels > 32 || rate < 1000 || rate > 384000 || blockAlign != channels * bytesPerSample) {
        error = "its format chunk is inconsistent (channels " + std::to_string(channels) + ", rate " +
                std::to_string(rate) + ", block " + std::to_string(blockAlign) + ")";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // Streamed files may leave the size open; take what is really there.
      pcm = data + body;
      pcmBytes = std::min(declared, available);
    }
    if (declared > available) break;
    // A 5-byte chunk moves the position on by 6, to the next even offset.
    at = body + declared + (declared & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) {
    error = "it has no format chunk";
    return false;
  }
  if (!pcm) {
    error = "it has no sample data";
    return false;
  }
  // Integer division drops an incomplete last frame: 10 bytes in blocks of 4 give 2 frames.
  const size_t frames = pcmBytes / static_cast<size_t>(blockAlign);
  // Checked before the sample buffers are allocated, so an overlong file costs no memory for them.
  if (static_cast<double>(frames) / rate > kMaxSeconds) {
    error = "it is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
    return false;
  }

  std::vector<float> mono(frames);
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* frame = pcm + i * static_cast<size_t>(blockAlign);
    float sum = 0.f;
    for (int c = 0; c < channels; ++c) sum += ReadSample(frame + c * bytesPerSample, bytesPerSample, isFloat);
    mono[i] = std::clamp(sum / channels, -1.f, 1.f);
  }
  if (rate == targetRate || frames < 2) {
    out = std::move(mono);
    return true;
  }
  const size_t outCount = static_cast<size_t>(std::llround(static_cast<double>(frames) * targetRate / rate));
  out.resize(outCount);
  const double step = static_cast<double>(rate) / targetRate;
  for (size_t i = 0; i < outCount; ++i) {
    const double src = i * step;
    const size_t k = std::min(static_cast<size_t>(src), frames - 1);
    const float frac = static_cast<float>(src - static_cast<double>(k));
    const float a = mono[k];
    // The last sample is held where no next one exists. 3 frames going from rate 2000 to 3000 give
    // llround(4.5) = 5 outputs; the last has src 2.667, so k is 2 and b equals a.
    const float b = k + 1 < frames ? mono[k + 1] : a;
    out[i] = a + (b - a) * frac;
  }
  return true;
}

}  // namespace sf
