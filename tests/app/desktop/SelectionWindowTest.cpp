// The way from the main menu into a level played in a real window (under Xvfb): once with the
// keyboard alone (Tab to a control, Enter to press it, Escape for Back) and once with the mouse
// alone. Both start on a fresh profile at the default start. Only the video network's rewarded
// placement fills (rewarded-videos.json), so no interstitial comes up over the menus.
#include <set>
#include <string>

#include "frontend/ItemSelectionMain.h"
#include "platform/core/Transform.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/ui/RectTransform.h"
#include "support/MenuWindowTest.h"

namespace sf::test {
namespace {

std::string PathOf(const GameObject* o) {
  std::string path;
  for (; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
    path = o->name() + (path.empty() ? "" : "/" + path);
  return path;
}

class SelectionWindowTest : public MenuWindowTest {
protected:
  void SetUp() override {
    DeploymentSettings::Load(SHIFTFORM_SOURCE_DIR "/tests/frontend/rewarded-videos.json");
    MenuWindowTest::SetUp();
  }

  /// Tabs the focus round to the control at `path` and presses Enter.
  void PressWithKeyboard(const std::string& path) {
    for (int tabs = 0; tabs < 40; ++tabs) {
      Selectable* f = UiSystem::Of(*world).focused();
      if (f && PathOf(f->gameObject()) == path) {
        Key(SDL_SCANCODE_RETURN);
        return;
      }
      Key(SDL_SCANCODE_TAB);
    }
    ADD_FAILURE() << "the keyboard focus never reached " << path;
  }
  void WaitForGameplay() {
    for (int f = 0; f < 60 * 9 && world->activeSceneName() != "Main_Scene 1"; f += 10) Frames(10);
    ASSERT_EQ(world->activeSceneName(), "Main_Scene 1");
  }
};

TEST_F(SelectionWindowTest, TheKeyboardAloneLeadsFromTheMainMenuIntoALevel) {
  ASSERT_TRUE(Shown("MenuCanvas/Privacy_Panel"));
  PressWithKeyboard("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  PressWithKeyboard("MenuCanvas/MainMenu/btn_Play");
  ASSERT_TRUE(Shown("MenuCanvas/ItemSelection"));
  PressWithKeyboard("MenuCanvas/ItemSelection/btnNext");
  EXPECT_TRUE(Shown("MenuCanvas/ItemSelection/LockImage"));
  PressWithKeyboard("MenuCanvas/ItemSelection/btnPrev");
  Key(SDL_SCANCODE_ESCAPE);  // Back to the main menu
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  PressWithKeyboard("MenuCanvas/MainMenu/btn_Play");
  PressWithKeyboard("MenuCanvas/ItemSelection/Btnplay");
  EXPECT_EQ(Preferences::Instance()->Itemselected(), 1);
  PressWithKeyboard("MenuCanvas/GameTypePanel/BtnChallengeMode");
  ASSERT_TRUE(Shown("MenuCanvas/levelSelectionPannel"));
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(Shown("MenuCanvas/GameTypePanel"));
  PressWithKeyboard("MenuCanvas/GameTypePanel/BtnChallengeMode");
  PressWithKeyboard("MenuCanvas/levelSelectionPannel/myscroll/Content/Level1");
  EXPECT_TRUE(Shown("MenuCanvas/pleaseWaitPannel"));
  WaitForGameplay();
  EXPECT_EQ(Preferences::Instance()->Level(), 1);
  EXPECT_EQ(Preferences::Instance()->GameMode(), 2);
}

TEST_F(SelectionWindowTest, TheMouseAloneLeadsFromTheMainMenuIntoALevel) {
  ClickAt("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  ClickAt("MenuCanvas/MainMenu/btn_Play");
  ASSERT_TRUE(Shown("MenuCanvas/ItemSelection"));
  ClickAt("MenuCanvas/ItemSelection/btnPrev");
  EXPECT_EQ(ItemSelectionMain::Instance->current(), 10) << "back from the first rig to the last";
  ClickAt("MenuCanvas/ItemSelection/btnNext");
  EXPECT_EQ(ItemSelectionMain::Instance->current(), 0);
  ClickAt("MenuCanvas/ItemSelection/btnNext");
  Frames(30);
  // The showroom is drawn behind the screen: many colours where the rig and its car stand.
  const desktop::ImagePixels& room = Keep("showroom.png");
  std::set<uint32_t> colours;
  for (int y = 250; y < 560; y += 11)
    for (int x = 300; x < 1000; x += 13) {
      const auto p = room.At(x, y);
      colours.insert(p.x << 16 | p.y << 8 | p.z);
    }
  EXPECT_GT(colours.size(), 40u) << "the showroom is not drawn behind the player selection";

  ClickAt("MenuCanvas/ItemSelection/btnPrev");
  ClickAt("MenuCanvas/ItemSelection/Btnplay");
  ClickAt("MenuCanvas/GameTypePanel/BtnChallengeMode");
  ASSERT_TRUE(Shown("MenuCanvas/levelSelectionPannel"));
  Frames(5);
  Keep("level-selection.png");
  // The number at the left of a locked row belongs to its lock too: it neither starts the level.
  GameObject* row = world->Find("MenuCanvas/levelSelectionPannel/myscroll/Content/Level3");
  ASSERT_NE(row, nullptr);
  const DesignRect r = row->GetComponent<RectTransform>()->Rect();
  ClickPoint(static_cast<int>(r.x + 0.08f * r.width), static_cast<int>(r.y + r.height / 2));
  EXPECT_TRUE(Shown("MenuCanvas/levelSelectionPannel/MessagePannel"));
  EXPECT_FALSE(Shown("MenuCanvas/pleaseWaitPannel")) << "a locked level does not start";
  ClickAt("MenuCanvas/levelSelectionPannel/myscroll/Content/Level1");
  EXPECT_TRUE(Shown("MenuCanvas/pleaseWaitPannel"));
  WaitForGameplay();
  EXPECT_EQ(Preferences::Instance()->Level(), 1);
  EXPECT_EQ(Preferences::Instance()->Itemselected(), 1);
}

}  // namespace
}  // namespace sf::test
