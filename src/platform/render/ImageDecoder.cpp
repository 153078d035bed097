#include "platform/render/ImageDecoder.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace sf {
namespace {

bool IsPng(std::span<const uint8_t> b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSignature, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Every chunk up to IEND fits in the bytes there. The decoder grows its buffer to a chunk's stated
// length before it reads the chunk, so a few bytes claiming a gigabyte would take a gigabyte.
bool PngChunksFit(std::span<const uint8_t> b) {
  size_t at = 8;  // after the signature
  while (at + 8 <= b.size()) {
    const uint64_t length = (uint64_t{b[at]} << 24) | (uint64_t{b[at + 1]} << 16) | (uint64_t{b[at + 2]} << 8) | b[at + 3];
    const bool end = std::memcmp(&b[at + 4], "IEND", 4) == 0;
    if (at + 12 + length > b.size()) return false;  // length, type, data and CRC
    if (end) return true;
    at += 12 + static_cast<size_t>(length);
  }
  return true;  // no IEND: the decoder itself says the file is cut short
}

// Huffman tables defined so far, by class (0 = DC, 1 = AC) and slot 0..3.
using HuffmanSlots = bool[2][4];

// The tables of one DHT segment, read the way the decoder reads them: a byte past the end of the
// file counts as 0. A table lists at most 256 codes; the decoder stores them in fixed arrays of
// that size without checking, so a table that claims more would write past them.
bool HuffmanTablesFit(std::span<const uint8_t> b, size_t at, long length, HuffmanSlots& defined) {
  auto get = [&](size_t i) -> int { return i < b.size() ? b[i] : 0; };
  while (length > 0) {
    const int kind = get(at++);  // class and slot
    int codes = 0;
    for (int i = 0; i < 16; ++i) codes += get(at++);
    if (codes > 256) return false;
    if ((kind >> 4) <= 1 && (kind & 15) <= 3) defined[kind >> 4][kind & 15] = true;
    at += static_cast<size_t>(codes);
    length -= 17 + codes;
  }
  return true;
}

// A scan may only use tables defined before it: the decoder searches an undefined table's
// uninitialised limits and reads past them. Progressive scans use DC tables for the first
// coefficient only and AC tables for the rest.
bool ScanTablesDefined(std::span<const uint8_t> b, size_t at, bool progressive, const HuffmanSlots& defined) {
  auto get = [&](size_t i) -> int { return i < b.size() ? b[i] : 0; };
  const int components = get(at);
  const int spectralStart = get(at + 1 + 2 * static_cast<size_t>(components));
  for (int c = 0; c < components; ++c) {
    const int tables = get(at + 2 + 2 * static_cast<size_t>(c));
    const int dc = tables >> 4, ac = tables & 15;
    if (dc > 3 || ac > 3) continue;  // the decoder refuses these itself
    if ((!progressive || spectralStart == 0) && !defined[0][dc]) return false;
    if ((!progressive || spectralStart > 0) && !defined[1][ac]) return false;
  }
  return true;
}

// Walks the JPEG's segments (and skips the coded data of its scans) to check every Huffman table
// and every scan's use of them before the decoder sees them.
bool JpegTablesFit(std::span<const uint8_t> b) {
  HuffmanSlots defined = {};
  bool progressive = false;
  size_t i = 2;  // after the start-of-image marker
  while (i < b.size()) {
    if (b[i] != 0xFF) {  // coded scan data, or stray bytes between segments
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < b.size() && b[j] == 0xFF) ++j;  // fill bytes
    if (j >= b.size()) break;
    const uint8_t marker = b[j];
    i = j + 1;
    // A stuffed 0xFF in scan data, restart markers, start and end of image: no length follows.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) continue;
    if (i + 2 > b.size()) break;
    const long length = (static_cast<long>(b[i]) << 8) | b[i + 1];
    if (marker == 0xC2) progressive = true;
    if (marker == 0xC4 && !HuffmanTablesFit(b, i + 2, length - 2, defined)) return false;
    if (marker == 0xDA && !ScanTablesDefined(b, i + 2, progressive, defined)) return false;
    i += static_cast<size_t>(length < 2 ? 2 : length);
  }
  return true;
}

}  // namespace

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, int maxSide, DecodedImage& out, std::string& why) {
  out = {};
  if (bytes.empty()) {
    why = "the file is empty";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "the file is too large";
    return false;
  }
  // Only the two formats downloaded pictures come in reach the decoder; its readers of other
  // formats never see bytes from the network.
  if (!IsPng(bytes) && !IsJpeg(bytes)) {
    why = "not a PNG or JPEG picture (no PNG or JPEG signature)";
    return false;
  }
  if (IsJpeg(bytes) && !JpegTablesFit(bytes)) {
    why = "the JPEG is corrupt (a Huffman table lists more than 256 codes, or a scan uses one never defined)";
    return false;
  }
  if (IsPng(bytes) && !PngChunksFit(bytes)) {
    why = "the PNG is corrupt or cut short (a chunk is longer than the file)";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    why = std::string("not a PNG or JPEG picture (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    return false;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    why = std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than the " + std::to_string(maxSide) +
          " x " + std::to_string(maxSide) + " allowed";
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    why = std::string("the picture cannot be decoded (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
          ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace sf
