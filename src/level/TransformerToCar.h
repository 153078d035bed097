#pragma once
// The animation events of a transformation rig: a separate object holding an animated robot model
// and an animated car model whose clip plays the change between them. The same two events sit on
// both kinds of rig and act by the form at the moment they fire:
//
//   robot-to-car rig (form 1): TrasformerToCarAnimatedEvent swaps the robot model for the car model;
//                              CarToTrasformerAnimatedEvent drops the playable car 4 units above
//                              the animated one and finishes the change (form 2).
//   car-to-robot rig (form 2): CarToTrasformerAnimatedEvent swaps the car model for the robot model;
//                              TrasformerToCarAnimatedEvent hands over to the playable robot (form 1).
//   flying car (form 3): neither does anything.
//
// A rig is used again each time the player changes form, so it puts its two models back as the
// scene laid them out whenever it is activated, and switches itself off after its last event; the
// next activation then plays the clip again from its start.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class GameObject;
}
class MyGameManager;

class TransformerToCar : public sf::BehaviourOf<TransformerToCar> {
public:
  sf::Ref<sf::GameObject> AnimatedCar;   ///< the rig's animated car model
  sf::Ref<sf::GameObject> Robot;         ///< the rig's animated robot model
  sf::Ref<sf::GameObject> RobotRotater;  ///< the rig's companion object
  sf::Ref<sf::GameObject> PlayerTrans;   ///< the playable robot taking over after car-to-robot
  sf::Ref<sf::GameObject> PlayerCar;     ///< the car template copied after robot-to-car
  sf::Ref<MyGameManager> mGM;            ///< found at start on the object named "GameManager"
  int CurPlayerType = 0;                 ///< the form when the last event fired

  static constexpr float kCarDropHeight = 4.f;  ///< units above the animated car

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void TrasformerToCarAnimatedEvent();
  void CarToTrasformerAnimatedEvent();

  static void RegisterMethods(sf::Methods<TransformerToCar>& m) {
    m.Add("TrasformerToCarAnimatedEvent", &TransformerToCar::TrasformerToCarAnimatedEvent);
    m.Add("CarToTrasformerAnimatedEvent", &TransformerToCar::CarToTrasformerAnimatedEvent);
  }

private:
  MyGameManager* Manager();
  bool robotShown_ = true;  // the models' layout in the scene, put back on each activation
  bool carShown_ = false;
  bool layoutKnown_ = false;
};
