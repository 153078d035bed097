#pragma once
// The mark of the player: a behaviour with no state of its own, put on every object that counts
// as the player's (its rigs). Kill scoring asks a damage package's owner for it:
//
//   if (owner && owner->GetComponent<sf::PlayerManager>()) { ... a kill by the player ... }
#include "platform/core/Behaviour.h"

namespace sf {

class PlayerManager : public BehaviourOf<PlayerManager> {};

}  // namespace sf
