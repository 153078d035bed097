#pragma once
// Base of the UI elements that draw (Image, Text). Drawn while enabled on an active object,
// in hierarchy order: parents before children, earlier siblings before later ones.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/DesignRect.h"
#include "platform/ui/UiDrawList.h"

namespace sf {

class Graphic : public BehaviourOf<Graphic> {
public:
  Vec4 color{1.f};            ///< RGBA 0..1
  bool raycastTarget = true;  ///< takes clicks (and so blocks them for what lies below)

  /// The colour drawn: color times the tint a button or toggle gives it for its state.
  Vec4 DrawColor() const { return color * tint_; }
  void SetTint(const Vec4& tint) { tint_ = tint; }
  const Vec4& tint() const { return tint_; }

  /// Adds this element's drawing commands for the given rectangle.
  virtual void Emit(UiDrawList& out, const DesignRect& rect) const;

private:
  Vec4 tint_{1.f};
};

}  // namespace sf
