/*
 * Adds one text command in the tinted colour, or nothing for an empty string.
 */
#include "platform/ui/Text.h"

namespace sf {

void Text::Emit(UiDrawList& out, const DesignRect& rect) const {
  if (text.empty()) return;
  out.AddText(rect, text, fontSize, DrawColor(), alignment, wrap);
}

}  // namespace sf
