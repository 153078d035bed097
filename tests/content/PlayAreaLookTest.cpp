// The edge of the play area and the desktop HUD as the window draws them (under Xvfb). With
// SHIFTFORM_SHOT_DIR set, the pictures are kept there (docs/ holds the README's copies).
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/DesktopInputSource.h"
#include "app/desktop/InputSnapshot.h"
#include "level/MyGameManager.h"
#include "level/PlayArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "support/PlayerInput.h"
#include "support/SceneLookTest.h"

namespace {

using namespace sf;

class PlayAreaLookTest : public test::SceneLookTest {
protected:
  void Press(KeyCode k) {
    test::Tap(k, [this](int n) { Run(n); });
  }
  // Mean brightness (0..255) of a design-frame rectangle of a 1280x720 picture.
  static float Brightness(const desktop::ImagePixels& img, int x0, int y0, int w, int h) {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y0 + h; y += 4)
      for (int x = x0; x < x0 + w; x += 4) {
        const auto p = img.At(x * img.width / 1280, y * img.height / 720);
        sum += (p.x + p.y + p.z) / 3.0;
        ++n;
      }
    return n ? static_cast<float>(sum / n) : 0.f;
  }
};

TEST_F(PlayAreaLookTest, TheDesktopHudHasNoTouchSticksUntilATouch) {
  PlayPastBriefing(2, 1, 1);
  Run(60);
  const auto desktop = Shot("hud-desktop.png");
  EXPECT_TRUE(HudShown(desktop));

  desktop::InputSnapshot snap;
  app::DesktopInputSource source(snap, *world);
  Input::AddSource(&source);
  snap.touches.push_back({1, {640.f, 420.f}, true, true});
  Run(1);
  snap.BeginFrame();
  Run(1);
  const auto touch = Shot("hud-touch.png");
  Input::RemoveSource(&source);
  // The move stick's translucent disc lights up the bottom left only in the touch layout.
  EXPECT_GT(Brightness(touch, 70, 490, 160, 160), Brightness(desktop, 70, 490, 160, 160) + 8.f);
}

TEST_F(PlayAreaLookTest, TurnBackAtTheEdgeOverHillsNotAVoid) {
  PlayPastBriefing(2, 1, 1);
  Press(KeyCode::E);
  Run(150);
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(2);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  Transform* flyer = gm->CarFlying->transform();
  PlayArea* area = world->Find("PlayArea")->GetComponent<PlayArea>();
  test::ClimbTo(flyer, 60.f, [this](int n) { Run(n); });
  Input::SetAxis("Vertical", 1.f);
  for (int f = 0; f < 60 * 30 && area->DistanceInside(flyer->position()) > 20.f; ++f) Run(1);
  Input::SetAxis("Vertical", 0.f);
  Run(2);
  ASSERT_LT(area->DistanceInside(flyer->position()), 25.f);
  const auto edge = Shot("level-turn-back.png");
  EXPECT_TRUE(HudShown(edge));
  const auto card = edge.At(420 * edge.width / 1280, 240 * edge.height / 720);
  EXPECT_GT(card.x, card.y + 30) << "the dark red TURN BACK card";
  EXPECT_GT(Colours(edge), 40u) << "hills and towers on the horizon, not an empty picture";
}

}  // namespace
