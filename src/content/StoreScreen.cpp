// The store screen.
#include "content/MenuScreens.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/GameObject.h"

using namespace sf;

namespace content {

// The panel already exists in the scene parts; this only dresses it and ties Back to the menu's
// "Store_Back".
void BuildStoreScreen(MenuSceneParts& p) {
  p.ui.Dress(p.StorePanel, "STORE");
  p.ui.CoinBadge(p.StorePanel);
  p.ui.BackButton(p.StorePanel, p.menu, "Store_Back");
}

}  // namespace content
