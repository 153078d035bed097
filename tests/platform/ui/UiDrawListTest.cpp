/*
 * Checks when a UI draw list reports that it hides everything beneath it. Each table row fills a
 * new list through its own small builder, and CoversFrame is then compared with the expected
 * answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UiDrawList.h"

namespace sf {
namespace {

// Only a plain, opaque, square-cornered, fully filled rectangle over the whole frame, outside any
// clip, hides what is drawn under the UI; anything less leaves part of the world in view.
TEST(UiDrawListTest, CoversFrameOnlyWithAnOpaquePlainRectangleOverTheWholeFrame) {
  struct Case {
    const char* what;
    bool covers;
    // A plain function pointer, so the builders cannot capture anything.
    void (*build)(UiDrawList&);
  };
  // Static, which lets the builders use it without a capture.
  static const DesignRect kFrame = DesignRect::Frame();
  const Case cases[] = {
      {"nothing", false, [](UiDrawList&) {}},
      {"the frame, opaque", true, [](UiDrawList& ui) { ui.AddRect(kFrame, {0.1f, 0.1f, 0.1f, 1.f}); }},
      {"larger than the frame", true, [](UiDrawList& ui) { ui.AddRect({-10.f, -10.f, 1300.f, 740.f}, {0.f, 0.f, 0.f, 1.f}); }},
      {"after a small panel", true,
       [](UiDrawList& ui) {
         // A translucent panel drawn first does not spoil the full cover added after it.
         ui.AddRect({10.f, 10.f, 50.f, 50.f}, {1.f, 0.f, 0.f, 0.5f});
         ui.AddRect(kFrame, {0.f, 0.f, 0.f, 1.f});
       }},
      {"see-through", false, [](UiDrawList& ui) { ui.AddRect(kFrame, {0.f, 0.f, 0.f, 0.99f}); }},
      {"rounded corners", false, [](UiDrawList& ui) { ui.AddRect(kFrame, {0.f, 0.f, 0.f, 1.f}, 8.f); }},
      {"a picture (may have holes)", false, [](UiDrawList& ui) { ui.AddImage(kFrame, "splash.png"); }},
      {"partly filled", false,
       [](UiDrawList& ui) { ui.Add(UiRectCommand{kFrame, {0.f, 0.f, 0.f, 1.f}, "", 0.5f}); }},
      {"one pixel short", false, [](UiDrawList& ui) { ui.AddRect({0.f, 0.f, 1280.f, 719.f}, {0.f, 0.f, 0.f, 1.f}); }},
      {"inside a clip", false,
       [](UiDrawList& ui) {
         // This clip is 640 wide, half of the 1280 frame, so the opaque rectangle shows only on
         // the left.
         ui.PushClip({0.f, 0.f, 640.f, 720.f});
         ui.AddRect(kFrame, {0.f, 0.f, 0.f, 1.f});
         ui.PopClip();
       }},
      {"after a clip closed", true,
       [](UiDrawList& ui) {
         ui.PushClip({0.f, 0.f, 640.f, 720.f});
         // Closed before the rectangle is added: what counts is the clip in force at that moment,
         // not that one was used earlier.
         ui.PopClip();
         ui.AddRect(kFrame, {0.f, 0.f, 0.f, 1.f});
       }},
      {"only text", false, [](UiDrawList& ui) { ui.AddText(kFrame, "Loading", 24.f, {1.f, 1.f, 1.f, 1.f}); }},
  };
  for (const Case& c : cases) {
    // A new list each time, so no commands or clips carry over between cases.
    UiDrawList ui;
    c.build(ui);
    EXPECT_EQ(ui.CoversFrame(), c.covers) << c.what;
  }
}

}  // namespace
}  // namespace sf
