/*
 * Steers first and then reads steering(), so the audio source follows the input of the same frame;
 * a component missing at start is reported and its step skipped.
 */
#include "player/SnakeController.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

using namespace sf;

void SnakeController::Start() {
  TakeController();
  anim = gameObject()->GetComponent<ClipPlayer>();
  if (anim) anim->Play("run");
  else ReportMissing("ClipPlayer");
  audsrc = gameObject()->GetComponent<AudioSource>();
  if (!audsrc) ReportMissing("AudioSource");
}

void SnakeController::Update() {
  Steer();
  if (audsrc) audsrc->setEnabled(steering());
}
