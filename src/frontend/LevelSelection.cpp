/*
 * Lays out the level buttons from the profile's LevelUnlock and opens further levels one at a time
 * through rewarded videos. VideoWatched keeps the requested level in numToUnlock, and
 * OnSuccessWatchVideo uses it when the reward arrives, then passes the video button on to the next
 * level. Level numbers count from 1 and list indexes from 0, so level n sits at index n - 1 and
 * index n is the level after it.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>

#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"

using namespace sf;

int LevelSelection::count() const {
  return static_cast<int>(std::min({BtnLevels.size(), BtnLocked.size(), BtnVideo.size()}));
}

void LevelSelection::OnEnable() {
  ++UALCounter;
  // Only odd counts up to the limit pass: activations 1, 3, 5, 7, 9 and 11 do, while 2, 12 and 13
  // do not.
  if (UALCounter <= kLastAdActivation && UALCounter % 2 == 1) SetActiveIfSet(Interstitial, true);
}

void LevelSelection::Start() {
  Preferences* p = Preferences::Instance();
  Publish(Instance, this, kRewardCode, &LevelSelection::OnSuccessWatchVideo);
  if (BtnLevels.size() != BtnLocked.size() || BtnLevels.size() != BtnVideo.size())
    Debug::LogError("LevelSelection: the level, lock and video lists differ in length; only the first " +
                    std::to_string(count()) + " levels are laid out.");
  if (TotalCoins) TotalCoins->text = std::to_string(p->Coins());
  AddClickSource();
  SetActiveIfSet(pleaseWaitPannel, false);

  const int level = p->Level();
  // The profile's level may lie outside the list or its text may be unset; the description then
  // stays as it was.
  if (SelectLevelText && level >= 1 && level <= static_cast<int>(LevelText.size()) && LevelText[level - 1])
    SelectLevelText->text = LevelText[level - 1]->text;

  const int n = count();
  for (int i = 0; i < n; ++i) {
    SetActiveIfSet(BtnLevels[i], true);
    if (i + 1 > p->LevelUnlock()) {
      SetActiveIfSet(BtnLocked[i], true);
      SetActiveIfSet(BtnVideo[i], false);
    } else {
      SetActiveIfSet(BtnLocked[i], false);
      SetActiveIfSet(BtnVideo[i], false);
      // Ends up as the number of open levels, which is also the index of the first closed one.
      // With LevelUnlock 3 and ten levels it is 3, so level 4 gets the video; with all ten open it
      // is 10, and no video is offered.
      VideoPosition = i + 1;
    }
  }
  // The first closed level offers the video instead of its lock.
  if (VideoPosition < n) {
    SetActiveIfSet(BtnLocked[VideoPosition], false);
    SetActiveIfSet(BtnVideo[VideoPosition], true);
  }
}

void LevelSelection::OnDestroy() { Withdraw(Instance, this, kRewardCode); }

// The level is stored after the wait panel appears but well before its bar is full, so the
// gameplay scene finds it in the profile.
void LevelSelection::SelectLevelPress(int levelNum) {
  Click();
  SetActiveIfSet(pleaseWaitPannel, true);
  Preferences::Instance()->SetLevel(levelNum);
}

void LevelSelection::LoadingPanel() { SetActiveIfSet(pleaseWaitPannel, true); }

void LevelSelection::btnLocked() {
  SetActiveIfSet(MessagePannel, true);
  StartCoroutine(wait());
}

Co<void> LevelSelection::wait() {
  co_await WaitForSeconds(kNoticeSeconds);
  SetActiveIfSet(MessagePannel, false);
}

void LevelSelection::VideoWatched(int Num) {
  numToUnlock = Num;
  Data::value = kRewardCode;
  if (RewardedAdsController* ads = RewardedAdsController::Instance.get()) ads->ShowRewardedAd();
  else Debug::LogError("LevelSelection: no RewardedAdsController is running; no video can be shown.");
}

// For n = 4 this hides the video at index 3, stores 4 as LevelUnlock and swaps the lock of level
// 5, at index 4, for a video. Opening the last level has no next entry to change.
void LevelSelection::OnSuccessWatchVideo() {
  const int n = numToUnlock;
  if (n < 1 || n > count()) return;  // no video was asked for on this screen
  SetActiveIfSet(BtnVideo[n - 1], false);
  SetActiveIfSet(BtnLevels[n - 1], true);
  // Replaces the stored value instead of adding to it, which fits because the video sits on the
  // first closed level.
  Preferences::Instance()->SetLevelUnlock(n);
  if (n < count()) {
    SetActiveIfSet(BtnLocked[n], false);
    SetActiveIfSet(BtnVideo[n], true);
  }
}

void LevelSelection::btn_back() {
  Click();
  SetActiveIfSet(GameTypePannel, true);
  SetActiveIfSet(levelSelectionPannel, false);
}

// Subtracts `val`: position 0.5 with `val` 0.1 becomes 0.4. ScrollDownButton adds it.
void LevelSelection::ScrollUpButton(float val) {
  if (myscroll) myscroll->setVerticalNormalizedPosition(myscroll->verticalNormalizedPosition() - val);
}

void LevelSelection::ScrollDownButton(float val) {
  if (myscroll) myscroll->setVerticalNormalizedPosition(myscroll->verticalNormalizedPosition() + val);
}

void LevelSelection::RegisterMethods(Methods<LevelSelection>& m) {
  m.Add("SelectLevelPress", &LevelSelection::SelectLevelPress);
  m.Add("LoadingPanel", &LevelSelection::LoadingPanel);
  m.Add("btnLocked", &LevelSelection::btnLocked);
  m.Add("VideoWatched", &LevelSelection::VideoWatched);
  m.Add("OnSuccessWatchVideo", &LevelSelection::OnSuccessWatchVideo);
  m.Add("btn_back", &LevelSelection::btn_back);
  m.Add("ScrollUpButton", &LevelSelection::ScrollUpButton);
  m.Add("ScrollDownButton", &LevelSelection::ScrollDownButton);
}
