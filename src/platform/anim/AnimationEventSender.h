#pragma once
// Delivers animation events to the animated object: the event's operation is called on every
// behaviour of that object that registered it (GameObject::SendMessage). An event that no
// behaviour takes is a scene mistake; it is logged once per event name and player.
#include <string>
#include <unordered_set>

#include "platform/anim/AnimationClip.h"

namespace sf {

class GameObject;

class AnimationEventSender {
public:
  /// Sends `e` (from `clip`) to `target`. Returns how many behaviours took it.
  int Send(GameObject* target, const AnimationClip& clip, const AnimationEvent& e);

private:
  std::unordered_set<std::string> warned_;
};

}  // namespace sf
