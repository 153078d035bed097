// The player selection screen: the rig on display in its showroom, its price or lock, the way on.
#include "content/MenuScreens.h"
#include "platform/core/GameObject.h"

using namespace sf;

namespace content {

void BuildItemSelectionScreen(MenuSceneParts& p) {
  // The screen's contents come first; its notice is made last so that it lies over them.
  p.noMoney = p.ui.EmptyPanel(p.ItemSelection, "noMoney");
}

}  // namespace content
