#pragma once
// The screens of the menu scene "MainMenu", one builder function each (each in its own file).
// The scene makes every screen panel first, empty and named after the field that holds it, so
// each screen can point at the others; then each function fills its own panel.
//
// Paths (the canvas is "MenuCanvas"):
//   MenuCanvas/MainMenu                      main menu            (MainMenuScreen.cpp)
//   MenuCanvas/ItemSelection                 player selection     (ItemSelectionScreen.cpp)
//   MenuCanvas/ItemSelection/noMoney           not-enough-coins notice
//   MenuCanvas/GameTypePanel                 game type            (GameTypeScreen.cpp)
//   MenuCanvas/levelSelectionPannel          level selection      (LevelSelectionScreen.cpp)
//   MenuCanvas/pleaseWaitPannel              wait notice while the gameplay scene loads, over
//                                            every screen  (SelectionScreenParts.cpp)
//   MenuCanvas/levelSelectionPannel/MessagePannel      locked-level notice
//   MenuCanvas/StorePanel                    store                (StoreScreen.cpp)
//   MenuCanvas/SettingsPanel                 settings             (SettingsScreen.cpp)
//   MenuCanvas/DisplayPanel                  its display and sound page  (DisplayPage.cpp)
//   MenuCanvas/helpScreenPanel               help, with pages Help_Robo, Help_Car, Help_Fly
//   MenuCanvas/exit_Panel, rate_Us_Panel, Privacy_Panel, NoInternetConnect   the main menu's
//                                            pop-ups, over every screen  (MainMenuPopups.cpp)
#include "frontend/MenuPanelBuilder.h"

namespace sf {
class Button;
class GameObject;
class SceneLoader;
class World;
}  // namespace sf
class MainMenuScript;

namespace content {

/// Everything a screen builder may need: the builder, the main menu's behaviour (which holds
/// the panels of the main flow) and every screen panel.
struct MenuSceneParts {
  sf::World& world;
  MenuPanelBuilder& ui;
  MainMenuScript* menu = nullptr;
  sf::SceneLoader* loader = nullptr;  ///< the scene's loader with its loading screen
  sf::GameObject* MainMenu = nullptr;
  sf::GameObject* ItemSelection = nullptr;
  sf::GameObject* GameTypePanel = nullptr;
  sf::GameObject* levelSelectionPannel = nullptr;
  sf::GameObject* StorePanel = nullptr;
  sf::GameObject* helpScreenPanel = nullptr;
  // Notices of the selection screens, made by their screens' builders.
  sf::GameObject* noMoney = nullptr;
  sf::GameObject* pleaseWaitPannel = nullptr;
  sf::GameObject* MessagePannel = nullptr;
  /// The main menu's Settings button, wired to the settings screen by the scene.
  sf::Button* btnSettings = nullptr;
};

void BuildMainMenuScreen(MenuSceneParts& parts);
void BuildItemSelectionScreen(MenuSceneParts& parts);
void BuildGameTypeScreen(MenuSceneParts& parts);
void BuildLevelSelectionScreen(MenuSceneParts& parts);
void BuildStoreScreen(MenuSceneParts& parts);
void BuildHelpScreen(MenuSceneParts& parts);
/// The main menu's pop-ups, made last so that they lie over every screen.
void BuildMainMenuPopups(MenuSceneParts& parts);

}  // namespace content
