#pragma once
// A coloured rectangle, or a picture from a PNG/JPEG file tinted by the colour; can be drawn
// partly filled (health bars, cool-down rings).
#include <string>

#include "platform/ui/Graphic.h"

namespace sf {

class Image : public BehaviourOf<Image, Graphic> {
public:
  std::string texture;          ///< image file path; empty for a plain colour
  float fillAmount = 1.f;       ///< 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 0.f;     ///< design pixels (plain colour only)

  void Emit(UiDrawList& out, const DesignRect& rect) const override;
};

/// A panel is an Image without a picture: a coloured backdrop for other elements.
using Panel = Image;

}  // namespace sf
