/*
 * Runs the store screen, which trades rewarded videos for coins. A button handler passes its
 * reward code to AskForVideo; the reward handler published under that code later calls the
 * matching Success method, which changes the counts or coins in Preferences. The texts are never
 * set by those steps: Update reads the profile again and shows what it finds.
 */
#include "frontend/StoreSelection.h"

#include <string>

#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"

namespace {

// Packs are numbered from 0 here, and any number other than 0 or 1 means the third. SetPackCount
// must keep the same mapping.
int PackCount(int pack) {
  Preferences* p = Preferences::Instance();
  return pack == 0 ? p->FirstPack() : pack == 1 ? p->SecondPack() : p->ThirdPack();
}

void SetPackCount(int pack, int value) {
  Preferences* p = Preferences::Instance();
  if (pack == 0) p->SetFirstPack(value);
  else if (pack == 1) p->SetSecondPack(value);
  else p->SetThirdPack(value);
}

void SetText(const sf::Ref<sf::Text>& text, const std::string& value) {
  // Update comes through here every time, so the text is written only when it differs.
  if (text && text->text != value) text->text = value;
}

}  // namespace

void StoreSelection::Start() {
  // All four calls publish the same Instance. The handlers look it up when a reward arrives, so a
  // screen started later takes over the payouts.
  Publish(Instance, this, kFirstPackCode, &StoreSelection::SuccessFirstPackVideo);
  Publish(Instance, this, kSecondPackCode, &StoreSelection::SuccessSecondPackVideo);
  Publish(Instance, this, kThirdPackCode, &StoreSelection::SuccessThirdPackVideo);
  Publish(Instance, this, kFreeCoinsCode, &StoreSelection::RewardedCoinsSuccess);
  RefreshTexts();
}

void StoreSelection::OnDestroy() {
  // A newer screen may have taken over; its Instance and handlers must survive this one's end.
  if (Instance.get() != this) return;
  Instance = nullptr;
  // Cleared in a loop because Withdraw empties Instance on its first call and would then return
  // early for the other three codes.
  for (int code : {kFirstPackCode, kSecondPackCode, kThirdPackCode, kFreeCoinsCode}) Data::SetRewardHandler(code, {});
}

void StoreSelection::Update() { RefreshTexts(); }

void StoreSelection::RefreshTexts() {
  const sf::Ref<sf::Text>* texts[] = {&pack1, &pack2, &pack3};
  for (int k = 0; k < 3; ++k) SetText(*texts[k], std::to_string(PackCount(k)) + "/" + std::to_string(Videos[k]));
  SetText(coinsText, std::to_string(Preferences::Instance()->Coins()));
}

void StoreSelection::AskForVideo(int code) {
  // The code is stored before the ad is requested, so it is already in place when the controller
  // starts.
  Data::value = code;
  if (RewardedAdsController* ads = RewardedAdsController::Instance.get()) ads->ShowRewardedAd();
  else sf::Debug::LogError("Store: there is no rewarded-video controller in this run; no video can be shown.");
}

void StoreSelection::FirstPackVideo() { AskForVideo(kFirstPackCode); }
void StoreSelection::SecondPackVideo() { AskForVideo(kSecondPackCode); }
void StoreSelection::ThirdPackVideo() { AskForVideo(kThirdPackCode); }
void StoreSelection::BtnRewardedVideo() { AskForVideo(kFreeCoinsCode); }

void StoreSelection::Advance(int pack) {
  // With 3 videos needed and a count of 2, the third video stores 3, matches, adds 500 coins and
  // sets the count back to 0. With a count of 1 it only stores 2.
  const int count = PackCount(pack) + 1;
  SetPackCount(pack, count);
  if (count == Videos[pack]) {
    Preferences* p = Preferences::Instance();
    p->SetCoins(p->Coins() + Coins[pack]);
    SetPackCount(pack, 0);
  }
}

void StoreSelection::SuccessFirstPackVideo() { Advance(0); }
void StoreSelection::SuccessSecondPackVideo() { Advance(1); }
void StoreSelection::SuccessThirdPackVideo() { Advance(2); }

void StoreSelection::RewardedCoinsSuccess() {
  Preferences* p = Preferences::Instance();
  p->SetCoins(p->Coins() + kFreeCoins);
}

void StoreSelection::BackBtn() {
  SetActiveIfSet(StorePanel, false);
  SetActiveIfSet(MainMenu, true);
}

void StoreSelection::RegisterMethods(sf::Methods<StoreSelection>& m) {
  m.Add("FirstPackVideo", &StoreSelection::FirstPackVideo);
  m.Add("SecondPackVideo", &StoreSelection::SecondPackVideo);
  m.Add("ThirdPackVideo", &StoreSelection::ThirdPackVideo);
  m.Add("BtnRewardedVideo", &StoreSelection::BtnRewardedVideo);
  m.Add("SuccessFirstPackVideo", &StoreSelection::SuccessFirstPackVideo);
  m.Add("SuccessSecondPackVideo", &StoreSelection::SuccessSecondPackVideo);
  m.Add("SuccessThirdPackVideo", &StoreSelection::SuccessThirdPackVideo);
  m.Add("RewardedCoinsSuccess", &StoreSelection::RewardedCoinsSuccess);
  m.Add("BackBtn", &StoreSelection::BackBtn);
}
