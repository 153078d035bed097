#pragma once
// A text in its rectangle: size, colour, alignment, wrapped at the rectangle's width.
#include <string>

#include "platform/ui/Graphic.h"

namespace sf {

class Text : public BehaviourOf<Text, Graphic> {
public:
  Text() { raycastTarget = false; }  // labels let clicks through to what they sit on

  std::string text;
  float fontSize = 24.f;  ///< line height, design pixels
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = true;

  void Emit(UiDrawList& out, const DesignRect& rect) const override;
  const std::string* displayedText() const override { return &text; }
};

}  // namespace sf
