// The front door in a real window (under Xvfb), driven through SDL's event queue the way a player
// drives it: once with the keyboard alone, once with the mouse alone. Every frame runs as the
// desktop front end runs it: events, pointer, world step, drawing.
#include "platform/core/Application.h"
#include "support/MenuWindowTest.h"

namespace sf::test {
namespace {

using MainMenuWindowTest = MenuWindowTest;

TEST_F(MainMenuWindowTest, KeyboardAloneAcceptsTheNoticeVisitsTheHelpAndQuits) {
  EXPECT_TRUE(Shown("MenuCanvas/Privacy_Panel"));
  Key(SDL_SCANCODE_TAB);
  Key(SDL_SCANCODE_RIGHT);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel"), 1);
  Key(SDL_SCANCODE_DOWN);
  Key(SDL_SCANCODE_DOWN);  // Play, Store, Help
  Keep("menu-keyboard-focus.png");
  // The focus outline is drawn in gold just outside the Help button (design 470..810 x 390..454).
  const auto edge = last_.At(640, 390 - 2);
  EXPECT_GT(edge.x, 200);
  EXPECT_GT(edge.y, 150);
  EXPECT_LT(edge.z, 120);
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Shown("MenuCanvas/helpScreenPanel"));
  Key(SDL_SCANCODE_RIGHT);
  Key(SDL_SCANCODE_RIGHT);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel/Help_Fly"));
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Shown("MenuCanvas/exit_Panel"));
  EXPECT_FALSE(Application::quitRequested());
  Key(SDL_SCANCODE_DOWN);  // from the first control of the pop-up down to Yes
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuWindowTest, MouseAloneAcceptsTheNoticeVisitsTheHelpAndQuits) {
  ClickAt("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel"), 1);
  Keep("menu-mouse.png");
  ClickAt("MenuCanvas/MainMenu/btn_help");
  ASSERT_TRUE(Shown("MenuCanvas/helpScreenPanel"));
  ClickAt("MenuCanvas/helpScreenPanel/btnHelp_Car");
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel/Help_Car"));
  Keep("help-car.png");
  ClickAt("MenuCanvas/helpScreenPanel/help_Back");
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  ClickAt("MenuCanvas/MainMenu/btn_Exit");
  ASSERT_TRUE(Shown("MenuCanvas/exit_Panel"));
  Keep("exit.png");
  ClickAt("MenuCanvas/exit_Panel/Card/btn_Exit_No");
  EXPECT_FALSE(Shown("MenuCanvas/exit_Panel"));
  ClickAt("MenuCanvas/MainMenu/btn_Exit");
  ClickAt("MenuCanvas/exit_Panel/Card/btn_Exit_Yes");
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace sf::test
