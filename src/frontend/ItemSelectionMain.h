#pragma once
// The player selection screen: the showroom shows one player rig at a time with its car form
// beside it. Next and Previous step through the rigs (both wrap round); an unlocked rig shows
// Play, a locked one its lock, its price and Unlock. Unlock spends the price when the balance
// covers it, otherwise the "not enough coins" notice shows for 2 seconds. The free-coins video
// pays RewardedCoins through reward code 1. Play stores the rig (Itemselected = index + 1) and
// moves on to the game-type screen.
//
// The lists are indexed by the 0-based rig index, in the order of the gameplay scene's rig list,
// and have the same length. The screen starts on rig 0 on every load of the menu scene; the scene
// starts with rig 0 shown in its unlocked state.
#include <string>
#include <vector>

#include "frontend/MenuScreen.h"
#include "platform/core/Coroutine.h"

namespace sf {
class Text;
}

class ItemSelectionMain : public sf::BehaviourOf<ItemSelectionMain, MenuScreen> {
public:
  /// The screen that started last; reward code 1 pays through it.
  static inline sf::Ref<ItemSelectionMain> Instance;
  static constexpr int kRewardCode = 1;

  sf::Ref<sf::GameObject> Itemselection;  ///< this screen's panel
  sf::Ref<sf::GameObject> MainMenu;       ///< target of Back
  sf::Ref<sf::GameObject> GameType;       ///< target of Play
  std::vector<sf::Ref<sf::GameObject>> ItemsList;  ///< display model of each rig
  std::vector<sf::Ref<sf::GameObject>> CarsList;   ///< car form shown beside each rig (may be an empty stand)
  std::vector<int> PricesList;                      ///< price of each rig, coins
  std::vector<std::string> NamesList;               ///< name of each rig, shown in ItemName (optional)
  sf::Ref<sf::GameObject> btnPlay;     ///< shown for an unlocked rig
  sf::Ref<sf::GameObject> btnUnloack;  ///< Unlock, shown for a locked rig
  sf::Ref<sf::GameObject> LockImage;   ///< shown for a locked rig
  sf::Ref<sf::GameObject> priceImg;    ///< price tag, shown for a locked rig
  sf::Ref<sf::Text> Price;             ///< the price of the rig on display
  sf::Ref<sf::Text> ItemName;          ///< the name of the rig on display (optional)
  sf::Ref<sf::GameObject> noMoney;     ///< "not enough coins" notice
  sf::Ref<sf::Text> TotalCoins;        ///< the coin balance, written every frame
  int RewardedCoins = 50;              ///< coins one rewarded video pays
  sf::Ref<sf::GameObject> light1, light2;  ///< the showroom lights FlerkingLight flickers

  /// Seconds the "not enough coins" notice stays up.
  static constexpr float kNoticeSeconds = 2.f;
  /// Seconds each half of a light flicker lasts (at least one frame).
  static constexpr float kFlickerSeconds = 0.01f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void btnNext();
  void btnPrev();
  /// Shows the locked or unlocked state of rig `index`.
  void showNewItem(int index);
  void BtnUnLock();
  void Btnplay();
  void BtnMianMenu();
  /// Asks for a rewarded video that pays RewardedCoins.
  void BtnRewardedVideo();
  /// Reward code 1: adds RewardedCoins to the balance.
  void RewardedCoinsSuccess();
  /// The showroom lights go off and on again, over and over, until the screen is hidden.
  sf::Co<void> FlerkingLight();

  /// Index of the rig on display.
  int current() const { return i; }

  static void RegisterMethods(sf::Methods<ItemSelectionMain>& m);

private:
  sf::Co<void> wait();
  int count() const;
  void ShowEntry(int index, bool active);

  int i = 0;
  std::string UnlockItems;
  std::vector<std::string> UnlockedItemsList;
};
