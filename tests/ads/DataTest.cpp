/*
 * Checks how a watched rewarded ad turns into a payout: the report carries no code itself, so the
 * handler registered for the number last stored in Data::value is the one that runs. The tests
 * register handlers, store a code, report an ad and count what was paid, including from another
 * thread and after a handler was taken out.
 */
#include "ads/Data.h"

#include <gtest/gtest.h>

#include <thread>

#include "ads/AdsTestSupport.h"

namespace sf {
namespace {

class DataTest : public test::AdsTest {};

TEST_F(DataTest, PaysTheCodeStoredLastAndNothingForOtherNumbers) {
  std::vector<int> paidCodes;
  for (int code : {1, 2, 4, 5, 6, 7, 8}) Data::SetRewardHandler(code, [&, code] { paidCodes.push_back(code); });
  // 3 and 9 are not reward codes, so registering a handler for them is refused with false.
  EXPECT_FALSE(Data::SetRewardHandler(3, [] {}));
  EXPECT_FALSE(Data::SetRewardHandler(9, [] {}));

  Data::RewardedAdWatched();  // code 0: nothing requested yet this run
  for (int code : {3, 9, -1}) {
    Data::value = code;
    Data::RewardedAdWatched();
  }
  EXPECT_TRUE(paidCodes.empty());

  Data::value = 6;
  Data::RewardedAdWatched();
  Data::RewardedAdWatched();  // a second report before a new request pays again
  Data::value = 1;            // a later request in another screen
  Data::RewardedAdWatched();
  EXPECT_EQ(paidCodes, (std::vector<int>{6, 6, 1}));
  EXPECT_EQ(Data::value, 1) << "the code is kept after a payout";
}

TEST_F(DataTest, ACodeWithoutItsScreenIsLoggedAndPaysNothing) {
  Data::value = 8;
  Data::RewardedAdWatched();
  EXPECT_TRUE(Debug::Contains("no screen is there to pay reward code 8"));
  int paid8 = 0;
  Data::SetRewardHandler(8, [&] { ++paid8; });
  // Registering an empty function removes the handler for that code.
  Data::SetRewardHandler(8, {});
  Data::RewardedAdWatched();
  EXPECT_EQ(paid8, 0) << "a screen that went took its handler with it";
}

TEST_F(DataTest, AReportFromAnotherThreadIsPaidOnTheMainThread) {
  Data::value = 2;
  CountRewards(2);
  // Joining at once means the report has been made before the next line, so paid is still 0
  // because the payout waits for a main-thread frame, not because the thread is late.
  std::thread([] { Data::RewardedAdWatched(); }).join();
  EXPECT_EQ(paid, 0) << "not paid on the reporting thread";
  Run(1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(paidOffMain, 0);
}

TEST_F(DataTest, TheDispatcherObjectSurvivesSceneLoads) {
  world->Create("RewardRouting")->AddComponent<Data>();
  Run(1);
  World::RegisterScene(952, "DataTestNextScene", [](World&) {});
  world->LoadSceneNow("DataTestNextScene");
  EXPECT_NE(world->Find("RewardRouting"), nullptr);
}

}  // namespace
}  // namespace sf
