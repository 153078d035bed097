#pragma once
// Implemented by behaviours that add to the drawn frame beyond a mesh: particle effects add their
// particles, the minimap its view. RenderFrameBuilder calls it on every enabled behaviour of an
// active object that implements it, in creation order.
//
//   class Sparks : public sf::BehaviourOf<Sparks>, public sf::FrameContributor { ... };
#include "platform/render/RenderFrame.h"

namespace sf {

class FrameContributor {
public:
  virtual ~FrameContributor() = default;
  virtual void ContributeToFrame(RenderFrame& frame) const = 0;
};

}  // namespace sf
