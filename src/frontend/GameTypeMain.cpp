/*
 * Runs the choice between challenge and free mode, and the rewarded video that unlocks the latter.
 * Start sets the buttons from the stored flag and publishes this screen under its reward code.
 * BtnFreeModeVideo records that code in Data::value and shows a video; a finished one passes
 * through HandleShowResult to Data::RewardedAdWatched. FreeModeVideoSuccess is the step that
 * unlocks.
 */
#include "frontend/GameTypeMain.h"

#include "ads/Data.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"

using namespace sf;

void GameTypeMain::Start() {
  Preferences* p = Preferences::Instance();
  // Any value other than 1 leaves both buttons as the scene has them.
  if (p->FreeModeVideo() == 1) {
    SetActiveIfSet(btnFreeMode, true);
    SetActiveIfSet(btnFreeModeVideo, false);
  }
  Publish(Instance, this, kRewardCode, &GameTypeMain::FreeModeVideoSuccess);
  if (totalcoins) totalcoins->text = std::to_string(p->Coins());
}

// Pairs with the Publish in Start and passes the same code, so the two must change together.
void GameTypeMain::OnDestroy() { Withdraw(Instance, this, kRewardCode); }

void GameTypeMain::BtnBack() {
  Click();
  SetActiveIfSet(ItemSelectionPanel, true);
  SetActiveIfSet(GameTypePanel, false);
}

void GameTypeMain::BtnChallengeMode() {
  Click();
  Preferences::Instance()->SetGameMode(2);
  SetActiveIfSet(LeveSelectionPanel, true);
  SetActiveIfSet(GameTypePanel, false);
}

void GameTypeMain::BtnFreeMode() {
  Click();
  // The mode is set before the load is requested, so it is already in place when the gameplay
  // scene comes up.
  Preferences::Instance()->SetGameMode(1);
  SetActiveIfSet(PleasewaitPanel, true);
  if (World* w = World::Current()) w->LoadScene(FreeModeScene);
}

void GameTypeMain::BtnFreeModeVideo() {
  // Recorded before either network is asked, and it stays set when neither has a video ready.
  Data::value = kRewardCode;
  if (VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement)) {
    // The network may answer on its own thread: the answer reaches this screen on the main
    // thread, and only while the screen still exists.
    Ref<GameTypeMain> self(this);
    VideoAdShowOptions options;
    // The callback and the posted task each hold their own copy of the Ref. It is tested only
    // inside the task, because the screen can go away between the post and its run.
    options.resultCallback = [self](VideoAdShowResult result) {
      MainThreadQueue::Post([self, result] {
        if (GameTypeMain* s = self.get()) s->HandleShowResult(result);
        else Debug::LogWarning("GameTypeMain: a video result arrived after the screen was gone; nothing is paid.");
      });
    };
    VideoAdNetwork::Show(VideoAdNetwork::kRewardedPlacement, std::move(options));
    // Keeps the AppLovin ad from being shown on top of this one; it is only the fallback.
    return;
  }
  if (AppLovinSdk::IsIncentInterstitialReady()) AppLovinSdk::ShowRewardedInterstitial();  // pays through its reward event
}

void GameTypeMain::HandleShowResult(VideoAdShowResult result) {
  switch (result) {
    case VideoAdShowResult::Failed: Debug::LogError("The ad failed to be shown."); break;
    case VideoAdShowResult::Skipped: Debug::Log("The ad was skipped before reaching the end."); break;
    // The only result that pays. After a failed or skipped video the buttons stay as they are, so
    // the player can try again.
    case VideoAdShowResult::Finished:
      Debug::Log("The ad was successfully shown.");
      Data::RewardedAdWatched();
      break;
  }
}

// Storing the flag is what lasts: the next Start finds 1 and shows the free-mode button without a
// video.
void GameTypeMain::FreeModeVideoSuccess() {
  Preferences::Instance()->SetFreeModeVideo(1);
  SetActiveIfSet(btnFreeMode, true);
  SetActiveIfSet(btnFreeModeVideo, false);
  Debug::Log("Video Watched");
}

void GameTypeMain::RegisterMethods(Methods<GameTypeMain>& m) {
  m.Add("BtnBack", &GameTypeMain::BtnBack);
  m.Add("BtnChallengeMode", &GameTypeMain::BtnChallengeMode);
  m.Add("BtnFreeMode", &GameTypeMain::BtnFreeMode);
  m.Add("BtnFreeModeVideo", &GameTypeMain::BtnFreeModeVideo);
  m.Add("FreeModeVideoSuccess", &GameTypeMain::FreeModeVideoSuccess);
}
