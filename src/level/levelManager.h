#pragma once
// Sets up the level content when the gameplay scene starts: in the challenge mode it activates
// the content of the level to be played and its intro camera (whose animator plays the intro of
// that level, parameter "Level"), and puts the chosen player rig on the level's spawn point; in
// the free mode it shows the scene's main camera instead of the intro. The mode and level played
// are the profile's, with MyGameManager's fallbacks (PlayedGameMode, PlayedLevel).
//
// Its start must run before MyGameManager's, so that the enemy totals taken there see the level's
// content: the scene creates this behaviour first.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class Animator;
class GameObject;
}  // namespace sf

class levelManager : public sf::BehaviourOf<levelManager> {
public:
  std::vector<sf::Ref<sf::GameObject>> Levels;          ///< content per level (index = level - 1)
  std::vector<sf::Ref<sf::GameObject>> Players;         ///< player rigs (index = chosen player - 1)
  std::vector<sf::Ref<sf::GameObject>> spawningPoints;  ///< start pose per level (index = level - 1)
  sf::Ref<sf::GameObject> LevelOnCamera;                ///< the level intro camera
  sf::Ref<sf::Animator> LevelOnAnim;                    ///< its animator, found at start
  sf::Ref<sf::GameObject> mainCamera;
  int curLevel = 0;        ///< the level played (profile Level), copied at start
  int selectedPlayer = 0;  ///< profile Itemselected, copied at start

  void Start() override;
};
