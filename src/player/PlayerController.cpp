#include "player/PlayerController.h"

#include <string>

#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/FlightModel.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/WeaponController.h"
#include "platform/physics/Collider.h"
#include "profile/Preferences.h"

using namespace sf;

namespace {
// Kept as strings so that reading the inputs allocates nothing per frame.
const std::string kMouseX = "Mouse X";
const std::string kMouseY = "Mouse Y";
const std::string kHorizontal = "Horizontal";
const std::string kVertical = "Vertical";
const std::string kFire1 = "Fire1";
const std::string kFire2 = "Fire2";
}  // namespace

void PlayerController::Start() {
  flight = gameObject()->GetComponent<FlightModel>();
  ad = gameObject()->GetComponent<AudioSource>();
  // The flight camera may still be switched off while the car is being made; it counts too.
  if (World* w = gameObject()->world()) {
    FlightView* view = w->FindObjectOfType<FlightView>();
    View = view ? view : w->FindObjectOfType<FlightView>(true);
  }
  if (flight) directVelBack = flight->directVelocity;
}

void PlayerController::Update() {
  if (flight && Active) DesktopController();
}

void PlayerController::DesktopController() {
  if (!flight) return;
  flight->simpleControl = SimpleControl;
  const float mouseX = Input::GetAxis(kMouseX);
  flight->AxisControl(Vec2(mouseX * kMouseXAxisScale, Input::GetAxis(kMouseY)));
  if (SimpleControl) {
    flight->directVelocity = false;
    flight->TurnControl(mouseX);
  } else {
    flight->directVelocity = directVelBack;
  }
  flight->TurnControl(Input::GetAxis(kHorizontal));
  flight->SpeedUp(Input::GetAxis(kVertical));
  if (WeaponController* weapons = flight->weaponController.get()) {
    if (Input::GetButton(kFire1)) weapons->Fire();
    if (Input::GetButtonDown(kFire2)) weapons->NextWeapon();
  }
  if (Input::GetKeyDown(KeyCode::C) && View) View->SwitchCamera();
}

void PlayerController::OnTriggerEnter(Collider* other) {
  // A coin already taken has its colliders off: it pays nothing more, not even for a contact that
  // was reported before it was switched off.
  if (!other || !other->enabled() || !other->CompareTag(kCoinTag)) return;
  TakeCoin(other->gameObject());
}

void PlayerController::TakeCoin(GameObject* coin) {
  // Off at once, so that the coin cannot be taken again in the time it still shows.
  for (Collider* c : coin->GetComponents<Collider>()) c->setEnabled(false);
  if (coinsparti) coinsparti->Play();
  if (ad && coinaudio) ad->PlayOneShot(coinaudio);
  Preferences* profile = Preferences::Instance();
  profile->SetCoins(profile->Coins() + kCoinValue);
  profile->Save();
  Destroy(coin, kCoinLifetime);
}
