/*
 * Checks that a reward reaches the screen that registered for its code and no other, and that a
 * screen lost with its scene is no longer paid. PayingScreen registers in its Start, so loading
 * the store scene and running one frame is enough to make it payable.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/Data.h"

namespace sf {
namespace {

// A screen of a menu scene that pays code `code` into itself while it is there.
class PayingScreen : public BehaviourOf<PayingScreen> {
public:
  int code = 5;
  int* paid = nullptr;
  void Start() override {
    // Passing the screen itself ties the handler to the screen's scene, so a payout after the
    // scene is gone can be refused instead of running with a dangling pointer.
    Data::SetRewardHandler(code, this, [this] { ++*paid; });
  }
};

class RewardRoutingTest : public test::AdsTest {};

TEST_F(RewardRoutingTest, EachCodeOfTheTablePaysItsOwnScreenOnly) {
  std::map<int, int> paidBy;
  for (int code : {1, 2, 4, 5, 6, 7, 8}) Data::SetRewardHandler(code, [&, code] { ++paidBy[code]; });
  // The list mixes reward codes with numbers that are none, such as 0 and 42, so both branches
  // below are reached.
  for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42}) {
    SCOPED_TRACE(code);
    paidBy.clear();
    Data::value = code;
    Data::RewardedAdWatched();
    if (Data::IsRewardCode(code)) EXPECT_EQ(paidBy, (std::map<int, int>{{code, 1}}));
    else EXPECT_TRUE(paidBy.empty());
  }
}

TEST_F(RewardRoutingTest, ARewardForAScreenWhoseSceneWentIsDroppedWithALine) {
  int paid5 = 0;
  World::RegisterScene(953, "RewardRoutingStore", [&](World& w) {
    auto* s = w.Create("Store")->AddComponent<PayingScreen>();
    s->paid = &paid5;
  });
  World::RegisterScene(954, "RewardRoutingElsewhere", [](World&) {});
  ASSERT_TRUE(world->LoadSceneNow("RewardRoutingStore"));
  Run(1);
  Data::value = 5;
  Data::RewardedAdWatched();
  EXPECT_EQ(paid5, 1);

  ASSERT_TRUE(world->LoadSceneNow("RewardRoutingElsewhere"));  // the screen never took its handler out
  Data::RewardedAdWatched();
  EXPECT_EQ(paid5, 1) << "nothing is paid into a screen that is gone";
  EXPECT_TRUE(Debug::Contains("no screen is there to pay reward code 5 (its scene is no longer loaded)"));
  // The refused payout also leaves no handler registered for the code.
  EXPECT_FALSE(Data::HasRewardHandler(5));

  ASSERT_TRUE(world->LoadSceneNow("RewardRoutingStore"));  // back in the store: it pays again
  Run(1);
  Data::RewardedAdWatched();
  EXPECT_EQ(paid5, 2);
}

}  // namespace
}  // namespace sf
