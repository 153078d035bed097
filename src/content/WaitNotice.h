#pragma once
// The "please wait" notice shown while the gameplay scene loads, shared by the game-type and the
// level selection screens: a full-frame panel over every screen, "MenuCanvas/pleaseWaitPannel",
// whose loading bar loads the gameplay scene once it is full (the level selection's way in; the
// free mode loads at once).
namespace sf {
class GameObject;
}

namespace content {

struct MenuSceneParts;

/// Makes the notice the first time (inactive) and keeps it in parts.pleaseWaitPannel.
sf::GameObject* WaitNotice(MenuSceneParts& parts);

}  // namespace content
