// The store on the real menu scene, through its buttons and the simulated video network: packs
// pay on their last video and start again, the free coins touch no pack, counts survive a
// restart, and a video that was not watched to its end pays nothing.
#include <gtest/gtest.h>

#include <string>

#include "content/StoreData.h"
#include "frontend/StoreSelection.h"
#include "platform/store/ScratchDir.h"
#include "support/MenuSceneTest.h"

namespace sf::test {
namespace {

const std::string kStore = "MenuCanvas/StorePanel/";

class StoreSelectionTest : public MenuSceneTest {
protected:
  using MenuSceneTest::MenuSceneTest;
  void OpenStore() {
    StartMenu();
    Press("MenuCanvas/MainMenu/btn_Store");
    ASSERT_TRUE(Shown("MenuCanvas/StorePanel"));
  }
  /// Presses an offer's video button and waits for the video to be loaded, shown and over.
  void WatchVideo(int offer) {
    RunSeconds(0.5);  // the placement loads its next video
    const char* ops[] = {"FirstPackVideo", "SecondPackVideo", "ThirdPackVideo", "BtnRewardedVideo"};
    Press(kStore + "Offer" + std::to_string(offer) + "/" + ops[offer - 1]);
    RunSeconds(1.0);
  }
  std::string Pack(int k) const { return TextOf(kStore + "Offer" + std::to_string(k) + "/pack" + std::to_string(k)); }
  static int Coins() { return Preferences::Instance()->Coins(); }
};

TEST_F(StoreSelectionTest, APackPaysOnItsLastVideoAndStartsAgain) {
  OpenStore();
  EXPECT_EQ(Pack(1), "0/3");
  EXPECT_EQ(Pack(2), "0/5");
  WatchVideo(1);
  WatchVideo(1);
  EXPECT_EQ(Pack(1), "2/3");
  EXPECT_EQ(Coins(), 0);
  WatchVideo(1);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Pack(1), "0/3");
  EXPECT_EQ(TextOf(kStore + "CoinBadge/coinsText"), "500");
  EXPECT_EQ(Pack(2), "0/5");
}

TEST_F(StoreSelectionTest, FreeCoinsPayEveryVideoAndTouchNoPack) {
  OpenStore();
  WatchVideo(4);
  WatchVideo(4);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Pack(1), "0/3");
  EXPECT_EQ(Preferences::Instance()->FirstPack() + Preferences::Instance()->SecondPack() +
                Preferences::Instance()->ThirdPack(),
            0);
}

TEST_F(StoreSelectionTest, ACountSurvivesARestart) {
  OpenStore();
  WatchVideo(2);
  WatchVideo(2);
  OpenStore();  // a new run of the game on the same profile
  EXPECT_EQ(Pack(2), "2/5");
}

TEST_F(StoreSelectionTest, ACountAboveItsPackNeverPays) {
  Preferences::Instance()->SetFirstPack(4);  // stored when the pack needed more videos
  OpenStore();
  WatchVideo(1);
  EXPECT_EQ(Pack(1), "5/3");
  EXPECT_EQ(Coins(), 0);
}

TEST_F(StoreSelectionTest, BackLeavesForTheMainMenu) {
  OpenStore();
  Press(kStore + "Store_Back");
  EXPECT_FALSE(Shown("MenuCanvas/StorePanel"));
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
}

class StoreSkippedVideoTest : public StoreSelectionTest {
protected:
  StoreSkippedVideoTest() : StoreSelectionTest(SHIFTFORM_SOURCE_DIR "/tests/frontend/skipped-videos.json") {}
};

TEST_F(StoreSkippedVideoTest, ASkippedVideoAdvancesNothing) {
  OpenStore();
  WatchVideo(1);
  WatchVideo(4);
  EXPECT_TRUE(Toasted("try again to get reward"));
  EXPECT_EQ(Pack(1), "0/3");
  EXPECT_EQ(Coins(), 0);
}

TEST(StoreDataTest, OutOfRangeOrBrokenValuesKeepTheBuiltInPack) {
  ScratchDir dir;
  struct Case {
    const char* json;
    int videos0, coins0;
    bool logged;
  };
  const Case cases[] = {
      {R"({"packs": [{"videos": 4, "coins": 700}, {}, {}]})", 4, 700, false},
      {R"({"packs": [{"videos": 0, "coins": 700}, {}, {}]})", 3, 700, true},
      {R"({"packs": [{"videos": 4, "coins": -5}, {}, {}]})", 4, 500, true},
      {R"({"packs": [{"videos": "four"}, {}, {}]})", 3, 500, true},
      {R"({"packs": [{"videos": 1e400}]})", 3, 500, true},
      {R"({"packs": )", 3, 500, true},
  };
  for (const Case& c : cases) {
    Debug::ClearRecord();
    const content::StoreData d = content::StoreData::Load(dir.Write("store.json", c.json));
    EXPECT_EQ(d.packs[0].videos, c.videos0) << c.json;
    EXPECT_EQ(d.packs[0].coins, c.coins0) << c.json;
    EXPECT_EQ(!Debug::Record().empty(), c.logged) << c.json;
  }
}

}  // namespace
}  // namespace sf::test
