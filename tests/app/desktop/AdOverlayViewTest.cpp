/*
 * Checks what the ad overlay draws and how it takes pointer presses, with no window opened. An ad
 * is started in the static AdOverlay state, and the view's static Draw and HandlePointer are then
 * called directly. The fixture records what the ad's callbacks report, so a test can tell a tap on
 * the ad from its closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/desktop/AdOverlayView.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/UiDrawList.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

std::vector<std::string> Texts(const UiDrawList& list) {
  std::vector<std::string> out;
  for (const UiCommand& c : list.Commands())
    if (const auto* t = std::get_if<UiTextCommand>(&c)) out.push_back(t->text);
  return out;
}

class AdOverlayViewTest : public test::WorldTest {
protected:
  void SetUp() override { AdOverlay::Clear(); }
  // Show's callbacks capture this fixture, so an ad left up must not carry over into the next
  // test.
  void TearDown() override { AdOverlay::Clear(); }
  void Show(bool rewarded) {
    AdOverlayState s;
    s.network = "Video Network";
    s.kind = rewarded ? "rewardedVideo" : "interstitial";
    s.rewarded = rewarded;
    s.totalSeconds = 5.0;
    ASSERT_TRUE(AdOverlay::Begin(s, {[this](bool ranToEnd) { ended.push_back(ranToEnd); }, [this] { ++clicks; }}));
  }
  static PointerInput Press(Vec2 at) { return {true, at, true, true, false, 0.f}; }
  std::vector<bool> ended;
  int clicks = 0;
};

TEST_F(AdOverlayViewTest, ShowsTheNetworkAndItsControlOnlyWhileAnAdIsUp) {
  UiDrawList none;
  app::AdOverlayView::Draw(none);
  EXPECT_TRUE(none.Commands().empty());
  EXPECT_FALSE(app::AdOverlayView::HandlePointer(Press({640.f, 360.f}))) << "no ad: the game's UI gets the pointer";

  Show(true);
  UiDrawList list;
  app::AdOverlayView::Draw(list);
  const auto texts = Texts(list);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Video Network"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Skip"), texts.end()) << "a rewarded ad offers Skip";
}

TEST_F(AdOverlayViewTest, PressOnTheControlEndsTheAdElsewhereTapsIt) {
  Show(false);
  const DesignRect c = app::AdOverlayView::ControlRect();
  // This point must lie outside ControlRect, or the press would close the ad instead of counting
  // as a click.
  EXPECT_TRUE(app::AdOverlayView::HandlePointer(Press({640.f, 600.f})));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(AdOverlay::IsShowing());
  // Aims at the control's centre as the view reports it, so the test holds if the layout moves.
  EXPECT_TRUE(app::AdOverlayView::HandlePointer(Press({c.x + c.width / 2, c.y + c.height / 2})));
  EXPECT_FALSE(AdOverlay::IsShowing());
  EXPECT_EQ(ended, std::vector<bool>{false}) << "closed by the player, not run to its end";
}

}  // namespace
}  // namespace sf
