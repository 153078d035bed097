#pragma once
// The bar of the wait notice shown after a level has been picked: it fills from 0.047 by 0.15 of
// its length per second of play time and, once full (after about 6.35 seconds), loads the
// gameplay scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class Image;
}

class LoadingBar : public sf::BehaviourOf<LoadingBar> {
public:
  sf::Ref<sf::Image> Loadingimg;  ///< the filled image
  std::string sceneName = "Main_Scene 1";  ///< loaded when the bar is full

  static constexpr float kStartFill = 0.047f;
  static constexpr float kFillPerSecond = 0.15f;

  void Start() override;
  void Update() override;

private:
  bool loadAsked_ = false;
};
