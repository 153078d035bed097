// WAV files of the sound effects and music. The first byte picks the rate to convert to, so the
// resampler sees every direction (down, same, up).
#include <cmath>

#include "FuzzSupport.h"
#include "platform/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size == 0) return 0;
  static const int kRates[] = {8000, 22050, 44100, 48000};
  const int rate = kRates[data[0] % 4];
  std::vector<float> out;
  std::string error;
  if (sf::WavDecoder::Decode(data + 1, size - 1, rate, out, error)) {
    // The mixer adds these up: a decoded sample is a finite number.
    for (float s : out) if (!std::isfinite(s)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
