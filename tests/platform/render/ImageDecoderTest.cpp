/*
 * Checks that sample pictures decode to complete RGBA buffers, and that malformed or foreign input
 * is refused with a stated reason and no pixels. The bytes come from files under the source
 * directory or are built in memory, and each case goes through ImageDecoder::Decode with a fresh
 * image and message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/ImageDecoder.h"

namespace sf {
namespace {

std::vector<uint8_t> Bytes(const std::string& relative) {
  // A file that cannot be opened yields an empty vector, not an error, so both tests check the
  // size before decoding.
  std::ifstream in(std::string(SHIFTFORM_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A JPEG whose Huffman table claims 17 codes of each of the 16 lengths (272, where 256 is the
// most a table holds). The decoder's fixed tables have no room for them.
std::vector<uint8_t> JpegWithOversizedHuffmanTable() {
  std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC4};
  const int codes = 17 * 16;
  // The length counts its own two bytes but not the marker: 2 + 1 + 16 + 272 = 291, written as
  // 0x01 0x23. It agrees with the data that follows, so the refusal has to come from the number of
  // codes.
  const int length = 2 + 1 + 16 + codes;
  b.push_back(static_cast<uint8_t>(length >> 8));
  b.push_back(static_cast<uint8_t>(length & 0xFF));
  b.push_back(0x00);  // DC table 0
  for (int i = 0; i < 16; ++i) b.push_back(17);
  for (int i = 0; i < codes; ++i) b.push_back(static_cast<uint8_t>(i));
  b.insert(b.end(), {0xFF, 0xD9});
  return b;
}

TEST(ImageDecoder, DecodesShippedPngAndJpeg) {
  for (const char* file : {"data/promo/icons/blocks.png", "data/promo/icons/orbit.png", "fuzz/corpus/ImageDecoderFuzz/small.jpg",
                           "fuzz/corpus/ImageDecoderFuzz/progressive.jpg"}) {
    const std::vector<uint8_t> bytes = Bytes(file);
    ASSERT_FALSE(bytes.empty()) << file;
    DecodedImage image;
    std::string why;
    ASSERT_TRUE(ImageDecoder::Decode(bytes, 1024, image, why)) << file << ": " << why;
    EXPECT_GT(image.width, 0);
    // Widening the width first keeps the product out of int. A 100 by 50 picture needs 20000
    // bytes.
    EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
  }
}

TEST(ImageDecoder, RefusesCorruptJpegTablesAndOtherFormats) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* because;
  } cases[] = {
      {"Huffman table over 256 codes", JpegWithOversizedHuffmanTable(), "Huffman table"},
      {"the same found by the fuzzer", Bytes("fuzz/crashes/ImageDecoderFuzz/jpeg-huffman-table-over-256-codes.jpg"),
       "Huffman table"},
      {"scan using a table never defined", Bytes("fuzz/crashes/ImageDecoderFuzz/jpeg-scan-uses-undefined-huffman-table.jpg"),
       "never defined"},
      {"PNG chunk longer than the file", Bytes("fuzz/crashes/ImageDecoderFuzz/png-chunk-claims-1-gigabyte.png"),
       "chunk is longer than the file"},
      // A 1x1 GIF: the decoder library reads it, but pictures the game downloads are PNG or JPEG.
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0,
               1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B},
       "no PNG or JPEG signature"},
  };
  for (const auto& c : cases) {
    ASSERT_GT(c.bytes.size(), 4u) << c.name;
    DecodedImage image;
    std::string why;
    EXPECT_FALSE(ImageDecoder::Decode(c.bytes, 1024, image, why)) << c.name;
    // The reason must match too, or a case refused for some other cause would pass unnoticed.
    EXPECT_NE(why.find(c.because), std::string::npos) << c.name << ": " << why;
    EXPECT_TRUE(image.rgba.empty()) << c.name;
  }
}

}  // namespace
}  // namespace sf
