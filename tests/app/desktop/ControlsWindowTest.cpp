// The controls page in a real window: reached with the mouse from the main menu, a row rebound
// with a real key press (SDL's own key names), and the page's picture for the README.
#include <gtest/gtest.h>

#include "platform/input/InputBindings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "support/MenuWindowTest.h"

namespace sf::test {
namespace {

class ControlsWindowTest : public MenuWindowTest {
protected:
  void TearDown() override {
    MenuWindowTest::TearDown();
    InputBindings::EndKeyCapture();
    InputBindings::ResetToDefaults();
    InputBindings::SetLook({});
  }
  std::string Label(const std::string& path) const {
    GameObject* o = world->Find(path);
    auto* t = o ? o->GetComponentInChildren<sf::Text>(true) : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
};

TEST_F(ControlsWindowTest, TheMouseOpensThePageAndARealKeyPressRebindsARow) {
  ClickAt("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  ClickAt("MenuCanvas/MainMenu/btn_Settings");
  ClickAt("MenuCanvas/SettingsPanel/btn_Controls");
  Frames(5);
  ASSERT_TRUE(Shown("MenuCanvas/ControlsPanel"));

  ClickAt("MenuCanvas/ControlsPanel/Bind_Fire2");
  Key(SDL_SCANCODE_G);
  EXPECT_EQ(Label("MenuCanvas/ControlsPanel/Bind_Fire2"), "Second fire / weapon: G");
  EXPECT_EQ(PreferencesStore::Shared().GetString("controls.key.Fire2", ""), "g");
  Frames(10);
  Keep("settings-controls.png");

  ClickAt("MenuCanvas/ControlsPanel/Back");
  Frames(5);
  EXPECT_TRUE(Shown("MenuCanvas/SettingsPanel"));
}

}  // namespace
}  // namespace sf::test
