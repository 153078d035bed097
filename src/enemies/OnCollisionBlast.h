#pragma once
// A smasher (a stomping robot, a ramming truck): any car tagged "RagdollYellowCar",
// "RagdollBlueCar" or "RagdollRedCar" it collides with is switched off and replaced by the wreck
// of its colour, which lives 7 s. The smasher plays its "Punch" clip for a second, then goes back
// to "run".
//
// The first "OffISAttack" after a run of hits cancels the later ones, so two hits within a second
// bring "run" back one second after the first hit.
#include "enemies/CarWrecks.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class ClipPlayer;
}

class OnCollisionBlast : public sf::BehaviourOf<OnCollisionBlast> {
public:
  sf::Ref<sf::GameObject> RedCarRagdoll;     ///< wreck for a car tagged "RagdollRedCar"
  sf::Ref<sf::GameObject> BlueCarRagdoll;    ///< wreck for a car tagged "RagdollBlueCar"
  sf::Ref<sf::GameObject> YellowCarRagdoll;  ///< wreck for a car tagged "RagdollYellowCar"

  /// Seconds a wreck lives.
  static constexpr float kWreckLifetime = 7.f;
  /// Seconds of "Punch" before "run" resumes.
  static constexpr float kPunchSeconds = 1.f;

  void Start() override;
  void OnCollisionEnter(const sf::Collision& collision) override;
  /// Back to "run" (the delayed call "OffISAttack"); cancels every pending call of it.
  void OffISAttack();

  static void RegisterMethods(sf::Methods<OnCollisionBlast>& m) {
    m.Add("OffISAttack", &OnCollisionBlast::OffISAttack);
  }

private:
  sf::Ref<sf::ClipPlayer> anim_;
};
