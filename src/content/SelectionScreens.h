#pragma once
// The three screens between the main menu and a level, built into the menu scene's panels: the
// player selection (with its showroom), the game type and the level selection. The menu scene
// builder makes the named, inactive panels and calls these once each.
#include <memory>

namespace sf {
class AudioClip;
class GameObject;
class World;
}  // namespace sf

namespace content {

/// The menu scene's panels the selection screens lead to and show.
struct SelectionPanels {
  sf::GameObject* mainMenu = nullptr;        ///< "MainMenu", target of the player selection's Back
  sf::GameObject* itemSelection = nullptr;   ///< "ItemSelection"
  sf::GameObject* gameType = nullptr;        ///< "GameTypePanel"
  sf::GameObject* levelSelection = nullptr;  ///< "levelSelectionPannel"
  sf::GameObject* pleaseWait = nullptr;      ///< "pleaseWaitPannel", shown while the gameplay scene loads
  sf::GameObject* message = nullptr;         ///< "MessagePannel", the "level locked" notice
  sf::GameObject* noMoney = nullptr;         ///< "noMoney", the "not enough coins" notice
  std::shared_ptr<const sf::AudioClip> click;  ///< the menus' click sound
};

void BuildItemSelectionScreen(sf::World& world, const SelectionPanels& panels);
void BuildGameTypeScreen(sf::World& world, const SelectionPanels& panels);
/// Also fills the wait notice, whose loading bar loads the gameplay scene.
void BuildLevelSelectionScreen(sf::World& world, const SelectionPanels& panels);

}  // namespace content
