// The level selection screen: one button per level, locked, open or behind a video.
#include "content/MenuScreens.h"
#include "platform/core/GameObject.h"

using namespace sf;

namespace content {

void BuildLevelSelectionScreen(MenuSceneParts& p) {
  // The screen's contents come first; its notices are made last so that they lie over them.
  p.MessagePannel = p.ui.EmptyPanel(p.levelSelectionPannel, "MessagePannel");
  p.pleaseWaitPannel = p.ui.EmptyPanel(p.levelSelectionPannel, "pleaseWaitPannel");
}

}  // namespace content
