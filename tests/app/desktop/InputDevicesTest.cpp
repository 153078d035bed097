/*
 * Feeds hand-made SDL events to InputDevices::Handle and checks what they leave in an
 * InputSnapshot, without opening a window. The test owns the snapshot and passes it to each Handle
 * call together with a Letterbox, which turns pointer positions into design coordinates.
 * BeginFrame is the frame boundary: held keys and buttons live through it, while down edges, mouse
 * motion and the wheel start again. Where BeginFrame stands among the events therefore decides
 * which frame an edge belongs to.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/InputDevices.h"

namespace sf::desktop {
namespace {

// Only the scancode is filled in and keysym.sym stays 0, so the names the tests expect have to
// come from the physical key.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(InputDevices, KeysHaveHeldDownAndUpByName) {
  InputDevices dev;
  InputSnapshot in;
  const Letterbox box = Letterbox::Fit(1280, 720);
  in.BeginFrame();
  dev.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), box, in);
  dev.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W), box, in);
  EXPECT_TRUE(in.keys.Held("left shift"));
  EXPECT_TRUE(in.keys.Down("w"));
  // Next frame: key repeat does not make a second "went down".
  in.BeginFrame();
  dev.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W, true), box, in);
  EXPECT_TRUE(in.keys.Held("w"));
  EXPECT_FALSE(in.keys.Down("w"));
  dev.Handle(Key(SDL_KEYUP, SDL_SCANCODE_W), box, in);
  EXPECT_TRUE(in.keys.Up("w"));
  EXPECT_FALSE(in.keys.Held("w"));
  // A key pressed and released within one frame still shows both edges.
  in.BeginFrame();
  dev.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_E), box, in);
  dev.Handle(Key(SDL_KEYUP, SDL_SCANCODE_E), box, in);
  EXPECT_TRUE(in.keys.Down("e"));
  EXPECT_TRUE(in.keys.Up("e"));
  EXPECT_FALSE(in.keys.Held("e"));
}

TEST(InputDevices, LosingFocusReleasesEverythingHeld) {
  InputDevices dev;
  InputSnapshot in;
  const Letterbox box = Letterbox::Fit(1280, 720);
  // Both presses come before BeginFrame, so the next frame starts with them held and sees no
  // release event; the up edges checked below can only come from losing focus.
  dev.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_A), box, in);
  dev.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), box, in);
  in.BeginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  dev.Handle(focus, box, in);
  EXPECT_FALSE(in.focused);
  EXPECT_TRUE(in.focusChanged);
  EXPECT_FALSE(in.keys.Held("a"));
  EXPECT_TRUE(in.keys.Up("a"));
  EXPECT_FALSE(in.mouseHeld[InputSnapshot::Right]);
  EXPECT_TRUE(in.mouseUp[InputSnapshot::Right]);
}

TEST(InputDevices, MouseInTheDesignFrameWithMotionAndWheel) {
  InputDevices dev;
  InputSnapshot in;
  const Letterbox box = Letterbox::Fit(960, 720);  // bars of 90 px above and below
  in.BeginFrame();
  // The scale is 960 / 1280 = 0.75, so x = 480 / 0.75 = 640 and y = (360 - 90) / 0.75 = 360.
  dev.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 360), box, in);
  EXPECT_TRUE(in.mouseDown[InputSnapshot::Left]);
  EXPECT_FLOAT_EQ(in.mouseDesign.x, 640.f);
  EXPECT_FLOAT_EQ(in.mouseDesign.y, 360.f);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 490;
  m.motion.y = 100;
  // Both motion events carry the same position, so the delta has to be the sum of the relative
  // steps: 4 + 6 = 10 and -3 + 1 = -2, in window pixels and not divided by the scale.
  m.motion.xrel = 4;
  m.motion.yrel = -3;
  dev.Handle(m, box, in);
  m.motion.xrel = 6;
  m.motion.yrel = 1;
  dev.Handle(m, box, in);
  EXPECT_FLOAT_EQ(in.mouseDelta.x, 10.f);
  EXPECT_FLOAT_EQ(in.mouseDelta.y, -2.f);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1.f;
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  dev.Handle(w, box, in);
  EXPECT_FLOAT_EQ(in.wheel, -1.f) << "a flipped wheel reads the way the user turned it";
  in.BeginFrame();
  EXPECT_FALSE(in.mouseDown[InputSnapshot::Left]);
  EXPECT_TRUE(in.mouseHeld[InputSnapshot::Left]);
  EXPECT_FLOAT_EQ(in.mouseDelta.x, 0.f);
  EXPECT_FLOAT_EQ(in.wheel, 0.f);
}

TEST(InputDevices, TouchesLiveFromDownToTheFrameTheyLift) {
  InputDevices dev;
  InputSnapshot in;
  const Letterbox box = Letterbox::Fit(1280, 720);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, not pixels: 0.25 * 1280 = 320 and 0.5 *
  // 720 = 360.
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.5f;
  dev.Handle(f, box, in);
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_TRUE(in.touches[0].began);
  EXPECT_FLOAT_EQ(in.touches[0].design.x, 320.f);
  EXPECT_FLOAT_EQ(in.touches[0].design.y, 360.f);
  in.BeginFrame();
  // A lifted finger stays in the list until the next BeginFrame, so that a reader polling once per
  // frame still sees it end.
  f.type = SDL_FINGERUP;
  dev.Handle(f, box, in);
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_FALSE(in.touches[0].began);
  EXPECT_TRUE(in.touches[0].ended);
  in.BeginFrame();
  EXPECT_TRUE(in.touches.empty());
}

TEST(InputDevices, StickDeadZoneAndKeyNames) {
  EXPECT_FLOAT_EQ(InputDevices::StickValue(0), 0.f);
  EXPECT_FLOAT_EQ(InputDevices::StickValue(3000), 0.f) << "inside the dead zone";
  EXPECT_FLOAT_EQ(InputDevices::StickValue(32767), 1.f);
  EXPECT_FLOAT_EQ(InputDevices::StickValue(-32768), -1.f);
  // Beyond the dead zone of 0.15 the remaining travel is stretched over 0..1, so the value grows
  // from 0 without a jump: half travel gives 0.35 / 0.85, about 0.41.
  EXPECT_NEAR(InputDevices::StickValue(16384), (0.5f - 0.15f) / 0.85f, 1e-3f);
  EXPECT_EQ(InputDevices::KeyName(SDL_SCANCODE_LCTRL), "left ctrl");
  EXPECT_EQ(InputDevices::KeyName(SDL_SCANCODE_LALT), "left alt");
  EXPECT_EQ(InputDevices::KeyName(SDL_SCANCODE_1), "1");
  EXPECT_EQ(InputDevices::KeyName(SDL_SCANCODE_UP), "up");
  EXPECT_EQ(InputDevices::KeyName(SDL_SCANCODE_F11), "f11");
}

}  // namespace
}  // namespace sf::desktop
