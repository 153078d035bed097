/*
 * Paints the simulated banners and the full-screen ad in design pixels and gives the pointer to
 * that ad. Draw and HandlePointer both take the control's place from ControlRect, so the button
 * that is seen is the one that is pressed. No state is kept here: each call asks AdMobBannerView
 * and AdOverlay what is up now.
 */
#include "app/desktop/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/UiDrawList.h"

namespace sf::app {
namespace {

constexpr float kW = DesignRect::kFrameWidth;
constexpr float kH = DesignRect::kFrameHeight;
// A phone's 411 dp width maps onto the design frame's 1280 pixels.
constexpr float kDesignPerDp = kW / 411.f;

bool Inside(const DesignRect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Starts at the bottom centre, and the switch moves only the axes that differ. At 1280 / 411,
// about 3.11 pixels per dp, a 320 x 50 dp banner becomes about 997 x 156 pixels. A width of zero
// or less spans the frame, and the height stops at half of it.
DesignRect BannerRect(const AdMobBannerView::OnScreen& b) {
  const float w = b.size.width > 0 ? std::min(kW, b.size.width * kDesignPerDp) : kW;
  const float h = std::min(kH * 0.5f, b.size.height * kDesignPerDp);
  float x = (kW - w) * 0.5f, y = kH - h;
  switch (b.position) {
    case AdMobAdPosition::Top: y = 0.f; break;
    case AdMobAdPosition::TopLeft: x = 0.f; y = 0.f; break;
    case AdMobAdPosition::TopRight: x = kW - w; y = 0.f; break;
    case AdMobAdPosition::BottomLeft: x = 0.f; break;
    case AdMobAdPosition::BottomRight: x = kW - w; break;
    case AdMobAdPosition::Center: y = (kH - h) * 0.5f; break;
    case AdMobAdPosition::Bottom: break;
  }
  return {x, y, w, h};
}

}  // namespace

DesignRect AdOverlayView::ControlRect() { return {kW - 190.f, 30.f, 160.f, 60.f}; }

void AdOverlayView::Draw(UiDrawList& out) {
  for (const AdMobBannerView::OnScreen& b : AdMobBannerView::Visible()) {
    const DesignRect r = BannerRect(b);
    out.AddRect(r, {0.96f, 0.96f, 0.9f, 1.f});
    out.AddRect({r.x, r.y, 6.f, r.height}, {0.98f, 0.75f, 0.1f, 1.f});
    out.AddText(r, b.network + " banner (test ad)", std::clamp(r.height * 0.4f, 14.f, 28.f), {0.15f, 0.15f, 0.2f, 1.f},
                TextAlign::MiddleCenter, false);
  }
  const auto ad = AdOverlay::Current();
  // The banners are already in the list by now, so a full-screen ad is painted over them.
  if (!ad) return;
  out.AddRect({0.f, 0.f, kW, kH}, {0.05f, 0.06f, 0.1f, 0.96f});
  out.AddText({0.f, 220.f, kW, 90.f}, ad->network, 72.f, {1.f, 1.f, 1.f, 1.f}, TextAlign::MiddleCenter, false);
  out.AddText({0.f, 320.f, kW, 50.f}, std::string("Test ad: ") + ad->kind, 32.f, {0.75f, 0.8f, 0.9f, 1.f},
              TextAlign::MiddleCenter, false);
  // Rounded up, so 4.2 seconds left reads "5 s" and "0 s" appears only when the time has run out.
  const int left = static_cast<int>(std::ceil(ad->remainingSeconds));
  out.AddText({0.f, 400.f, kW, 40.f},
              (ad->rewarded ? "Reward in " : "Closes in ") + std::to_string(left) + " s", 26.f, {0.6f, 0.65f, 0.75f, 1.f},
              TextAlign::MiddleCenter, false);
  // With 3 of 5 seconds left this is 0.4, a bar 240 of 600 pixels long. A total of zero gives a
  // full bar instead of a division by zero.
  const float progress = ad->totalSeconds > 0 ? static_cast<float>(1.0 - ad->remainingSeconds / ad->totalSeconds) : 1.f;
  out.AddRect({340.f, 470.f, 600.f, 10.f}, {0.2f, 0.22f, 0.3f, 1.f}, 5.f);
  out.AddRect({340.f, 470.f, 600.f * std::clamp(progress, 0.f, 1.f), 10.f}, {0.98f, 0.75f, 0.1f, 1.f}, 5.f);
  const DesignRect c = ControlRect();
  out.AddRect(c, {0.9f, 0.9f, 0.95f, 1.f}, 10.f);
  out.AddText(c, ad->control(), 28.f, {0.1f, 0.1f, 0.15f, 1.f}, TextAlign::MiddleCenter, false);
}

bool AdOverlayView::HandlePointer(const PointerInput& pointer) {
  if (!AdOverlay::IsShowing()) return false;
  if (pointer.present && pointer.down) {
    const auto ad = AdOverlay::Current();
    if (Inside(ControlRect(), pointer.position)) {
      if (ad && ad->rewarded) AdOverlay::Skip();
      else AdOverlay::Close();
    } else {
      AdOverlay::Click();
    }
  }
  // Taken even without a press, so the game's UI gets no pointer while the ad covers it.
  return true;
}

}  // namespace sf::app
