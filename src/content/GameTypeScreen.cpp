// The game type screen: challenge or free mode.
#include "content/MenuScreens.h"
#include "platform/core/GameObject.h"

using namespace sf;

namespace content {

void BuildGameTypeScreen(MenuSceneParts& /*p*/) {}

}  // namespace content
