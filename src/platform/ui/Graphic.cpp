#include "platform/ui/Graphic.h"

namespace sf {

// A bare Graphic draws nothing but still takes clicks where it is (an invisible click catcher).
void Graphic::Emit(UiDrawList&, const DesignRect&) const {}

}  // namespace sf
