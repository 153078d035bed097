#pragma once
// The level-complete panel: when it is first shown it lets the world run again behind it, shows
// the coin balance and the time the level took (mm:ss, as the level timer, for the level the
// manager played), and counts a score up to its target, by the whole part of 220 x frame time
// each frame.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace sf {
class Text;
}

class CompletePanelScript : public sf::BehaviourOf<CompletePanelScript> {
public:
  sf::Ref<sf::Text> TotalCoins;  ///< shows the coin balance
  sf::Ref<sf::Text> RemTime;     ///< shows the time the level took, mm:ss
  float Remainingtime = 0.f;     ///< seconds that were left on the timer
  float StartTime = 0.f;         ///< the level's time limit, seconds
  float CompleteTime = 0.f;      ///< StartTime - Remainingtime, seconds
  std::string Minuts, Seconds;   ///< the two parts of RemTime
  sf::Ref<sf::Text> field;       ///< shows the counted-up score
  float targetScore = 0.f;       ///< the score to count up to (set in the scene)
  float currentDisplayScore = 0.f;  ///< the score shown now

  static constexpr float kCountRate = 220.f;  ///< score points per second of frame time
  /// RemTime when the time taken cannot be told (no limit for the level, or more time left than
  /// the limit); the reason is logged as an error.
  static constexpr const char* kUnknownTime = "--:--";

  void Start() override;
  sf::Co<void> CountUpToTarget();
};
