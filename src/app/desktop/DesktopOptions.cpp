/*
 * Turns a typed window size into width and height, storing them only once both numbers have been
 * read whole and found in range.
 */
#include "app/desktop/DesktopOptions.h"

#include <charconv>

namespace sf::desktop {

bool DesktopOptions::ParseSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  const std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
  auto [pw, ew] = std::from_chars(ws.data(), ws.data() + ws.size(), w);
  auto [ph, eh] = std::from_chars(hs.data(), hs.data() + hs.size(), h);
  // Comparing the end pointers refuses trailing text: in "1600x900p" the second number reads as
  // 900 but stops at the p.
  if (ws.empty() || hs.empty() || ew != std::errc() || eh != std::errc() || pw != ws.data() + ws.size() ||
      ph != hs.data() + hs.size())
    return false;
  constexpr int kMin = 64, kMax = 16384;
  if (w < kMin || h < kMin || w > kMax || h > kMax) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace sf::desktop
