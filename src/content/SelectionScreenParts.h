#pragma once
// What the selection screens' builders share: the menus' click sounds, and the "please wait"
// notice of the game-type and level selection screens, a full-frame panel over every screen
// ("MenuCanvas/pleaseWaitPannel") whose loading bar loads the gameplay scene once it is full
// (the level selection's way in; the free mode loads at once).
namespace sf {
class GameObject;
}
class MenuScreen;

namespace content {

struct MenuSceneParts;

/// Gives `screen` the main menu's two click sounds.
void TakeMenuSounds(MenuScreen& screen, const MenuSceneParts& parts);

/// Makes the notice the first time (inactive) and keeps it in parts.pleaseWaitPannel.
sf::GameObject* WaitNotice(MenuSceneParts& parts);

}  // namespace content
