#pragma once
// The two ad trial scenes: "AdsTest" (build index 3), a menu with a main-menu panel and a
// selection panel, and "GamePlay" (build index 4), a level with running, pause, game-over and
// level-complete panels. Each panel of an ad place carries that place's interstitial caller, so
// the ad rules can be tried without playing:
//   shiftform --scene AdsTest --config data/ads-always.json
// The game's own flow never loads them.
namespace sf {
class World;
}

namespace content {

void BuildAdsTestScene(sf::World& world);
void BuildGamePlayTestScene(sf::World& world);
void RegisterAdTrialScenes();

}  // namespace content
