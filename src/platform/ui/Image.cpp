/*
 * Packs the image's fields into one rectangle command, clamping the fill here because the draw
 * list stores it as given.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace sf {

void Image::Emit(UiDrawList& out, const DesignRect& rect) const {
  UiRectCommand c;
  c.rect = rect;
  c.colour = DrawColor();
  c.texture = texture;
  c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
  c.fillMethod = fillMethod;
  c.cornerRadius = cornerRadius;
  out.Add(std::move(c));
}

}  // namespace sf
