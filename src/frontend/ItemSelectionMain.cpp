/*
 * Steps a single index, i, through parallel lists of rigs, cars and prices, and switches the
 * buttons to match what the profile says is unlocked. Coins and unlocked rigs live in Preferences,
 * so purchases and rewards write there and the screen reads them back. For a video,
 * BtnRewardedVideo sets the reward code and asks for the ad; RewardedCoinsSuccess, published under
 * that code in Start and withdrawn in OnDestroy, pays the coins.
 */
#include "frontend/ItemSelectionMain.h"

#include <algorithm>

#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"

using namespace sf;

namespace {

// Keeps empty pieces: "0,,2" gives "0", "" and "2", and an empty text gives one empty piece. They
// do no harm to showNewItem, because the text of an index is never empty.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    pieces.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return pieces;
    from = comma + 1;
  }
}

}  // namespace

// Takes the shortest list, so an index below the count is valid in all three. Lengths 5, 5 and 4
// give 4; one empty list gives 0.
int ItemSelectionMain::count() const {
  return static_cast<int>(std::min({ItemsList.size(), CarsList.size(), PricesList.size()}));
}

void ItemSelectionMain::ShowEntry(int index, bool active) {
  if (index < 0 || index >= count()) return;
  SetActiveIfSet(ItemsList[index], active);
  SetActiveIfSet(CarsList[index], active);
}

// Fills in the name but does not call showNewItem, so the lock, price and buttons keep the scene's
// state until the first step.
void ItemSelectionMain::Start() {
  Publish(Instance, this, kRewardCode, &ItemSelectionMain::RewardedCoinsSuccess);
  if (ItemsList.size() != CarsList.size() || ItemsList.size() != PricesList.size())
    Debug::LogError("ItemSelectionMain: the rig, car and price lists differ in length (" + std::to_string(ItemsList.size()) +
                    ", " + std::to_string(CarsList.size()) + ", " + std::to_string(PricesList.size()) +
                    "); only the first " + std::to_string(count()) + " rigs can be shown.");
  if (TotalCoins) TotalCoins->text = std::to_string(Preferences::Instance()->Coins());
  AddClickSource();
  if (ItemName && i < static_cast<int>(NamesList.size())) ItemName->text = NamesList[i];
}

void ItemSelectionMain::Update() {
  if (TotalCoins) TotalCoins->text = std::to_string(Preferences::Instance()->Coins());
}

void ItemSelectionMain::OnDestroy() { Withdraw(Instance, this, kRewardCode); }

void ItemSelectionMain::btnNext() {
  const int n = count();
  if (n == 0) return;
  // The old entry must be hidden before the new one is shown. With a single rig both are the same
  // entry, and the reverse order would leave it hidden.
  ShowEntry(i, false);
  i = i < n - 1 ? i + 1 : 0;
  ShowEntry(i, true);
  showNewItem(i);
  Click();
}

void ItemSelectionMain::btnPrev() {
  const int n = count();
  // Without this return an empty list would turn i into -1.
  if (n == 0) return;
  ShowEntry(i, false);
  // Back from the first rig goes round to the last one, whatever the length of the list.
  i = i < 1 ? n - 1 : i - 1;
  ShowEntry(i, true);
  Click();
  showNewItem(i);
}

void ItemSelectionMain::showNewItem(int index) {
  UnlockItems = Preferences::Instance()->UnlockedItems();
  UnlockedItemsList = SplitAtCommas(UnlockItems);
  if (ItemName) ItemName->text = index >= 0 && index < static_cast<int>(NamesList.size()) ? NamesList[index] : "";
  const std::string wanted = std::to_string(index);
  // Whole pieces are compared, so rig 1 is not taken as unlocked because "10" or "12" is in the
  // list.
  if (std::find(UnlockedItemsList.begin(), UnlockedItemsList.end(), wanted) != UnlockedItemsList.end()) {
    SetActiveIfSet(priceImg, false);
    SetActiveIfSet(btnUnloack, false);
    SetActiveIfSet(LockImage, false);
    SetActiveIfSet(btnPlay, true);
    return;
  }
  SetActiveIfSet(priceImg, true);
  if (Price && index >= 0 && index < count()) Price->text = std::to_string(PricesList[index]);
  SetActiveIfSet(btnPlay, false);
  SetActiveIfSet(btnUnloack, true);
  SetActiveIfSet(LockImage, true);
}

// A balance equal to the price is enough: 300 coins buy a 300-coin rig and leave 0, while 299 only
// bring up the notice.
void ItemSelectionMain::BtnUnLock() {
  Preferences* p = Preferences::Instance();
  if (i >= count()) return;
  const int price = PricesList[i];
  if (p->Coins() < price) {
    SetActiveIfSet(noMoney, true);
    StartCoroutine(wait());
  } else {
    p->SetCoins(p->Coins() - price);
    // Takes the same 0-based index that showNewItem looks for, unlike Itemselected, which counts
    // from 1.
    p->UnlockItem(i);
    SetActiveIfSet(priceImg, false);
    SetActiveIfSet(btnUnloack, false);
    SetActiveIfSet(LockImage, false);
    SetActiveIfSet(btnPlay, true);
  }
  if (TotalCoins) TotalCoins->text = std::to_string(p->Coins());
  Click();
}

Co<void> ItemSelectionMain::wait() {
  co_await WaitForSeconds(kNoticeSeconds);
  SetActiveIfSet(noMoney, false);
}

// Relies on showNewItem having hidden btnPlay for a locked rig.
void ItemSelectionMain::Btnplay() {
  Click();
  SetActiveIfSet(Itemselection, false);
  SetActiveIfSet(GameType, true);
  Preferences* p = Preferences::Instance();
  p->SetItemselected(i + 1);
  Debug::Log("Item Selected" + std::to_string(p->Itemselected()));
}

void ItemSelectionMain::BtnMianMenu() {
  Click();
  SetActiveIfSet(MainMenu, true);
  SetActiveIfSet(Itemselection, false);
}

void ItemSelectionMain::BtnRewardedVideo() {
  // Set before the request, so that the reward reaches the handler published under this code.
  Data::value = kRewardCode;
  if (RewardedAdsController* ads = RewardedAdsController::Instance.get()) ads->ShowRewardedAd();
  else Debug::LogError("ItemSelectionMain: no RewardedAdsController is running; no video can be shown.");
}

// Each call pays once: with the default of 50, a balance of 120 becomes 170, and Update shows it.
void ItemSelectionMain::RewardedCoinsSuccess() {
  Debug::Log("Call 3");
  Preferences* p = Preferences::Instance();
  p->SetCoins(p->Coins() + RewardedCoins);
}

Co<void> ItemSelectionMain::FlerkingLight() {
  // Runs until the screen's object is deactivated, which stops its sequences.
  while (true) {
    co_await WaitForSeconds(kFlickerSeconds);
    SetActiveIfSet(light1, false);
    SetActiveIfSet(light2, false);
    co_await WaitForSeconds(kFlickerSeconds);
    SetActiveIfSet(light1, true);
    SetActiveIfSet(light2, true);
  }
}

void ItemSelectionMain::RegisterMethods(Methods<ItemSelectionMain>& m) {
  m.Add("btnNext", &ItemSelectionMain::btnNext);
  m.Add("btnPrev", &ItemSelectionMain::btnPrev);
  m.Add("BtnUnLock", &ItemSelectionMain::BtnUnLock);
  m.Add("Btnplay", &ItemSelectionMain::Btnplay);
  m.Add("BtnMianMenu", &ItemSelectionMain::BtnMianMenu);
  m.Add("BtnRewardedVideo", &ItemSelectionMain::BtnRewardedVideo);
  m.Add("RewardedCoinsSuccess", &ItemSelectionMain::RewardedCoinsSuccess);
  m.Add("FlerkingLight", &ItemSelectionMain::FlerkingLight);
}
