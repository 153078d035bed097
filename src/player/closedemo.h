#pragma once
// The quit button: CloseDemo() ends the game after the current frame (the profile is saved on
// the way out).
#include "platform/core/Behaviour.h"

class closedemo : public sf::BehaviourOf<closedemo> {
public:
  void CloseDemo();

  static void RegisterMethods(sf::Methods<closedemo>& m) { m.Add("CloseDemo", &closedemo::CloseDemo); }
};
