/*
 * Checks the clips made from WAV data and by the built-in generators. Wav16 builds a whole WAV
 * file in memory, and the tests pass its bytes to FromWavBytes or write them to disk for LoadWav.
 * Damaged files are made by cutting those bytes at offsets taken from Wav16's layout, so a change
 * to its chunks moves the cuts too. Rms reduces samples to one level that can be compared with the
 * known level of a sine.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"

using namespace sf;

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A WAV file of 16-bit stereo samples; the left channel carries `left`, the right `right`.
std::vector<uint8_t> Wav16(int rate, const std::vector<float>& left, const std::vector<float>& right,
                           uint16_t format = 1, uint16_t blockAlignOverride = 0) {
  std::vector<uint8_t> data;
  for (size_t i = 0; i < left.size(); ++i) {
    // Going through int16_t keeps the two's complement bits of negative samples: -0.8 gives
    // -26214, stored as 0x999A. Inputs must stay within -1 to 1, and `right` must be at least as
    // long as `left`, whose size drives the loop.
    Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(left[i] * 32767))));
    Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(right[i] * 32767))));
  }
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 8 + 16 for the format chunk, 8 for
  // the data header, 8 + 4 for the padded LIST chunk, then the samples.
  Put32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + 8 + 4 + data.size()));
  PutTag(b, "WAVE");
  PutTag(b, "LIST");  // a chunk the reader must step over (odd size: padded)
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, 2);
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * 4));
  Put16(b, blockAlignOverride ? blockAlignOverride : 4);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

double Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / s.size());
}

TEST(AudioClipTest, AWavFileIsReadAsMonoAt44100) {
  Debug::SetEcho(false);
  const int rate = 22050;
  std::vector<float> left(rate / 2), right(rate / 2);  // half a second
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] = 0.8f * std::sin(2.0 * M_PI * 1000.0 * i / rate);
    right[i] = 0.8f * std::sin(2.0 * M_PI * 1000.0 * i / rate);
  }
  const auto bytes = Wav16(rate, left, right);
  const auto dir = std::filesystem::temp_directory_path() / "shiftform_wav_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "coin.wav").string();
  // The unnamed stream dies at the end of this statement, which flushes and closes the file before
  // LoadWav opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  auto clip = AudioClip::LoadWav(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "coin");
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
  EXPECT_NEAR(Rms(clip->samples()), 0.8 / std::sqrt(2.0), 0.01);

  // Opposite channels cancel in the mono mix: the channels really are averaged.
  std::vector<float> inverted = right;
  // Wav16 rounds symmetrically about zero, so each pair of stored samples sums to exactly 0.
  for (float& v : inverted) v = -v;
  auto silent = AudioClip::FromWavBytes("silent", Wav16(rate, left, inverted));
  ASSERT_NE(silent, nullptr);
  EXPECT_LT(Rms(silent->samples()), 1e-3);
  std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, BrokenWavFilesAreLoggedAndGiveNoClip) {
  Debug::SetEcho(false);
  const std::vector<float> tone(1000, 0.5f);
  std::vector<uint8_t> truncatedFmt = Wav16(44100, tone, tone);
  // RIFF header 12, LIST 8 + 4, format header 8, then only 10 of the 16 format bytes it promises.
  truncatedFmt.resize(12 + 8 + 4 + 8 + 10);  // cut inside the format chunk
  std::vector<uint8_t> noData = Wav16(44100, tone, tone);
  // Ends at byte 48, exactly where the format chunk does, so the format is whole but no data chunk
  // follows.
  noData.resize(12 + 8 + 4 + 8 + 16);
  std::vector<uint8_t> lyingSize = Wav16(44100, tone, tone);
  // 1000 frames of 4 bytes make 4000 bytes of data; 3000 remain, which is 750 frames.
  lyingSize.resize(lyingSize.size() - 1000);  // data size says more than the file holds

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // nullptr: readable
  };
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
      {"cut format", truncatedFmt, "cut short"},
      {"no data", noData, "no sample data"},
      {"compressed", Wav16(44100, tone, tone, 2), "compressed"},
      {"bad block", Wav16(44100, tone, tone, 1, 7), "inconsistent"},
      {"lying size", lyingSize, nullptr},
  };
  for (const Case& c : cases) {
    // Two cases expect the same reason, so a line left from the first could satisfy the check of
    // the second.
    Debug::ClearRecord();
    auto clip = AudioClip::FromWavBytes(c.what, c.bytes);
    if (!c.reason) {
      ASSERT_NE(clip, nullptr) << c.what;
      EXPECT_EQ(clip->sampleCount(), 750) << "a file cut short gives the samples that are there";
      continue;
    }
    EXPECT_EQ(clip, nullptr) << c.what;
    EXPECT_TRUE(Debug::Contains(c.reason)) << c.what;
  }
  Debug::ClearRecord();
  EXPECT_EQ(AudioClip::LoadWav("/nonexistent/boom.wav"), nullptr);
  EXPECT_TRUE(Debug::Contains("could not be opened"));
}

TEST(AudioClipTest, GeneratedClipsHaveTheirLengthLevelAndAreRepeatable) {
  auto tone = AudioClip::Tone("hum", 100.f, 1.f, 0.5f);
  EXPECT_EQ(tone->sampleCount(), 44100);
  EXPECT_NEAR(Rms(tone->samples()), 0.5 / std::sqrt(2.0), 0.005);

  EXPECT_EQ(AudioClip::Noise("a", 0.2f, 0.5f, 0.f, 7)->samples(), AudioClip::Noise("a", 0.2f, 0.5f, 0.f, 7)->samples());
  EXPECT_NE(AudioClip::Noise("a", 0.2f, 0.5f, 0.f, 7)->samples(), AudioClip::Noise("a", 0.2f, 0.5f, 0.f, 8)->samples());

  auto boom = AudioClip::Explosion("boom", 1.5f, 0.8f);
  float peak = 0.f;
  for (float v : boom->samples()) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.8f, 0.01f);
  const std::vector<float>& s = boom->samples();
  // The first and last tenth of a second, 4410 samples each, out of 1.5 s; they do not overlap.
  const std::vector<float> head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
  EXPECT_GT(Rms(head), 10 * Rms(tail)) << "an explosion dies away";

  // The silent middle entry counts towards the length: 0.1 + 0.05 + 0.3 = 0.45 s.
  auto jingle = AudioClip::Notes("coin", {{988.f, 0.1f}, {0.f, 0.05f}, {1319.f, 0.3f}});
  EXPECT_NEAR(jingle->length(), 0.45f, 1e-3f);
  EXPECT_EQ(AudioClip::Tone("none", 440.f, -1.f)->sampleCount(), 0) << "a negative length makes an empty clip";
}

}  // namespace
