#pragma once
// The root of a UI tree. Trees are drawn in order of sortingOrder (higher on top), and in the
// order they were made when equal; a tree without a Canvas counts as order 0.
#include "platform/core/Behaviour.h"

namespace sf {

class Canvas : public BehaviourOf<Canvas> {
public:
  int sortingOrder = 0;
};

}  // namespace sf
