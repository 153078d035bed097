/*
 * Hands an event to the target's behaviours through SendMessage, returns how many took it, and
 * remembers the names already warned about.
 */
#include "platform/anim/AnimationEventSender.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace sf {

int AnimationEventSender::Send(GameObject* target, const AnimationClip& clip, const AnimationEvent& e) {
  if (!target) return 0;
  if (e.functionName.empty()) {
    if (warned_.insert("").second)
      Debug::LogWarning("Clip '" + clip.name + "' has an event with no operation name; it is ignored.");
    return 0;
  }
  const int taken = target->SendMessage(e.functionName, e.argument);
  // The insert comes last, so an inactive target does not use up the warning for that name.
  if (taken == 0 && target->activeInHierarchy() && warned_.insert(e.functionName).second) {
    Debug::LogWarning("Animation event '" + e.functionName + "' of clip '" + clip.name + "' on " + target->path() +
                      " has no receiver; register an operation of that name on a behaviour of that object.");
  }
  return taken;
}

}  // namespace sf
