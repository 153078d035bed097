#pragma once
// The store: coins for rewarded videos. Three packs each pay their coins once their number of
// finished videos is reached (the count then starts again at 0); the free-coins button pays 250
// coins for every finished video. The counts live in the profile (FirstPack, SecondPack,
// ThirdPack), so a pack half watched stays half watched across restarts.
//
// A pack pays when its count reaches its requirement exactly: a count already above it (a stored
// count from a time the requirement was higher) grows on and never pays.
//
// Reward codes: 5, 6, 7 the packs, 8 the free coins; they pay through Instance.
#include <array>

#include "frontend/MenuScreen.h"

namespace sf {
class Text;
}

class StoreSelection : public sf::BehaviourOf<StoreSelection, MenuScreen> {
public:
  /// The screen that started last; the store's reward codes pay through it.
  static inline sf::Ref<StoreSelection> Instance;
  static constexpr int kFirstPackCode = 5;
  static constexpr int kSecondPackCode = 6;
  static constexpr int kThirdPackCode = 7;
  static constexpr int kFreeCoinsCode = 8;
  /// Coins paid by each finished free-coins video.
  static constexpr int kFreeCoins = 250;

  std::array<int, 3> Videos{3, 5, 8};        ///< finished videos needed for pack 1, 2, 3
  std::array<int, 3> Coins{500, 1000, 2000};  ///< coins pack 1, 2, 3 pays
  sf::Ref<sf::Text> pack1, pack2, pack3;      ///< each pack's progress, "2/3"
  sf::Ref<sf::Text> coinsText;                ///< the coin balance
  sf::Ref<sf::GameObject> StorePanel;         ///< this screen's panel
  sf::Ref<sf::GameObject> MainMenu;           ///< target of Back

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void FirstPackVideo();      ///< asks for a video for pack 1
  void SecondPackVideo();     ///< ... pack 2
  void ThirdPackVideo();      ///< ... pack 3
  void BtnRewardedVideo();    ///< asks for a free-coins video
  void SuccessFirstPackVideo();   ///< reward code 5: pack 1 advances
  void SuccessSecondPackVideo();  ///< reward code 6
  void SuccessThirdPackVideo();   ///< reward code 7
  void RewardedCoinsSuccess();    ///< reward code 8: 250 coins
  void BackBtn();                 ///< back to the main menu (no click)

  static void RegisterMethods(sf::Methods<StoreSelection>& m);

private:
  static void AskForVideo(int code);
  void Advance(int pack);
  void RefreshTexts();
};
