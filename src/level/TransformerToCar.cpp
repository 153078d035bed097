/*
 * Carries out a form change in two animation events that both branch on
 * MyGameManager::CurPlayerType. For either form, one event only swaps the rig's models; the other
 * writes the new form, raises ChangeEventCall and deactivates the rig. The swap has to come first,
 * and the form must stay unchanged until the closing event, or that event would take the wrong
 * branch.
 */
#include "level/TransformerToCar.h"

#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace sf;

void TransformerToCar::Awake() {
  // Recorded before the events switch the models, so OnEnable has the scene's layout to go back
  // to; a model that is not set counts as hidden.
  robotShown_ = Robot && Robot->activeSelf();
  carShown_ = AnimatedCar && AnimatedCar->activeSelf();
  layoutKnown_ = true;
}

void TransformerToCar::OnEnable() {
  // Until Awake has run, the stored flags are only defaults and must not be applied to the models.
  if (!layoutKnown_) return;
  if (Robot) Robot->SetActive(robotShown_);
  if (AnimatedCar) AnimatedCar->SetActive(carShown_);
}

void TransformerToCar::Start() {
  if (GameObject* gm = GameObject::Find("GameManager")) mGM = gm->GetComponent<MyGameManager>();
  if (!mGM) Debug::LogError("TransformerToCar on '" + gameObject()->name() + "': no MyGameManager on an object named 'GameManager'.");
}

MyGameManager* TransformerToCar::Manager() {
  // Looks again if no manager has been found yet; the result can still be null, so the caller
  // checks it.
  if (!mGM) Start();
  return mGM.get();
}

void TransformerToCar::TrasformerToCarAnimatedEvent() {
  CurPlayerType = MyGameManager::CurPlayerType;
  if (CurPlayerType == 1) {
    if (AnimatedCar && Robot) {
      AnimatedCar->transform()->setPosition(Robot->transform()->position());
      AnimatedCar->transform()->setRotation(Robot->transform()->rotation());
    }
    if (Robot) Robot->SetActive(false);
    if (RobotRotater) RobotRotater->SetActive(false);
    if (AnimatedCar) AnimatedCar->SetActive(true);
    Debug::Log(std::string("Rorater ") + (Robot && Robot->activeSelf() ? "True" : "False"));
  } else if (CurPlayerType == 2) {
    MyGameManager::ChangeEventCall = true;
    if (PlayerTrans && Robot) {
      PlayerTrans->transform()->setPosition(Robot->transform()->position());
      // Only the yaw is carried over: a model turned (0, 90, 0) hands on 90, while any tilt is
      // dropped so the playable robot starts upright.
      const float yaw = Robot->transform()->eulerAngles().y;
      PlayerTrans->transform()->setRotation(math::Euler(0.f, yaw, 0.f));
    }
    MyGameManager::CurPlayerType = 1;
    TouchLayer::PlayerState = 1;
    TouchLayer::ChangeOccour = true;
    if (PlayerTrans) PlayerTrans->SetActive(true);
    if (Robot) Robot->SetActive(false);
    if (RobotRotater) RobotRotater->SetActive(false);
    gameObject()->SetActive(false);  // played out: the next change replays it from the start
  }
}

void TransformerToCar::CarToTrasformerAnimatedEvent() {
  CurPlayerType = MyGameManager::CurPlayerType;
  if (CurPlayerType == 1) {
    Debug::Log("Player Type " + std::to_string(CurPlayerType));
    MyGameManager* gm = Manager();
    if (PlayerCar && AnimatedCar) {
      const Vec3 pos = AnimatedCar->transform()->position();
      const Quat rot = AnimatedCar->transform()->rotation();
      PlayerCar->transform()->setPosition(pos);
      PlayerCar->transform()->setRotation(rot);
      // The template takes the animated car's exact pose and the copy starts higher: with the car
      // at y 2, the copy appears at y 6.
      GameObject* car = Instantiate(PlayerCar.get(), pos + Vec3(0.f, kCarDropHeight, 0.f), rot);
      // PlayArea::FormInPlay returns CarRunning for form 2, so the new copy has to be recorded
      // here.
      if (gm) gm->CarRunning = car;
    } else {
      Debug::LogError("TransformerToCar on '" + gameObject()->name() + "': PlayerCar or AnimatedCar is not set; no car was made.");
    }
    MyGameManager::CurPlayerType = 2;
    Debug::Log("Converted " + std::to_string(2));
    if (AnimatedCar) AnimatedCar->SetActive(false);
    MyGameManager::ChangeEventCall = true;
    gameObject()->SetActive(false);  // played out: the next change replays it from the start
  } else if (CurPlayerType == 2) {
    Debug::Log("Player Type " + std::to_string(CurPlayerType));
    if (Robot && AnimatedCar) {
      Robot->transform()->setPosition(AnimatedCar->transform()->position());
      Robot->transform()->setRotation(AnimatedCar->transform()->rotation());
    }
    if (Robot) Robot->SetActive(true);
    if (RobotRotater) RobotRotater->SetActive(true);
    if (AnimatedCar) AnimatedCar->SetActive(false);
  }
}
