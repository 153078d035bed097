#pragma once
// The flying car's input adapter. It sits on each flying-car rig beside the FlightModel (and the
// rig's AudioSource) and every frame, while `Active`, turns the look, move and fire inputs into
// flight commands, in this order:
//   1. the simple-control flag is copied to the flight model;
//   2. axis command ("Mouse X" x 0.25, "Mouse Y");
//   3. simple control: direct velocity off and a turn by "Mouse X"; otherwise direct velocity back
//      to what the flight model had at start;
//   4. turn by "Horizontal" (in simple control the frame's second turn);
//   5. speed by "Vertical";
//   6. while "Fire1" is held, the current weapon fires (the launcher paces the shots);
//   7. when "Fire2" goes down, the next weapon;
//   8. when C goes down, the next flight camera view.
//
// Coins: a trigger contact with an object tagged "PickPoint" plays the coin effect and sound,
// pays 10 coins into the profile at once (saved), and removes the coin 0.2 s later. A coin pays
// once: its colliders are switched off when it is taken, so a second touch before it is gone
// (another collider of the car, or flying back through it) pays nothing.
//
// A rig without a FlightModel does nothing; without a flight view only the camera switch is off.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class AudioClip;
class AudioSource;
class FlightModel;
class FlightView;
class ParticleEffect;
}  // namespace sf

class PlayerController : public sf::BehaviourOf<PlayerController> {
public:
  bool Active = true;          ///< false: nothing is sent to the flight model
  bool SimpleControl = false;  ///< easy steering; copied to the flight model every frame
  sf::Ref<sf::ParticleEffect> coinsparti;          ///< played when a coin is taken; optional
  std::shared_ptr<const sf::AudioClip> coinaudio;  ///< played once when a coin is taken; optional
  sf::Ref<sf::FlightModel> flight;  ///< of the same rig, taken at start
  sf::Ref<sf::FlightView> View;     ///< the first flight view of the scene, taken at start; optional
  sf::Ref<sf::AudioSource> ad;      ///< of the same rig, taken at start; optional
  bool directVelBack = false;       ///< the flight model's direct-velocity flag at start

  static constexpr float kMouseXAxisScale = 0.25f;
  static constexpr int kCoinValue = 10;
  static constexpr float kCoinLifetime = 0.2f;  ///< seconds a taken coin stays before it is removed
  static constexpr const char* kCoinTag = "PickPoint";

  void Start() override;
  void Update() override;
  void OnTriggerEnter(sf::Collider* other) override;

  /// One frame of commands (see above).
  void DesktopController();

private:
  void TakeCoin(sf::GameObject* coin);
};
