#pragma once
// The ears of the scene, usually on the drawing camera: 3D sounds are attenuated by their
// distance to it and panned by where they lie to its left or right. With several listeners the
// one enabled last hears (so switching cameras switches ears); with none, 3D sounds play
// unattenuated and centred (logged once).
//
// The global volume and pause belong to the listener class, not to one listener: they last for
// the whole run, across scenes.
#include "platform/core/Behaviour.h"

namespace sf {

class AudioListener : public BehaviourOf<AudioListener> {
public:
  /// Volume of everything heard, 0..1 (outside values are clamped).
  static float volume();
  static void setVolume(float volume);
  /// While true, every source that does not ignore the listener's pause is held where it is.
  static bool pause();
  static void setPause(bool paused);

  /// The listener that hears the current world now, or nullptr.
  static AudioListener* Current();

  AudioListener() = default;
  AudioListener(const AudioListener&) = default;
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sf
