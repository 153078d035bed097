#pragma once
// Looks after progress that cannot be saved (a full disk, a data folder that turned read-only).
// The profile calls SaveFailed() after each save the preferences store refused. The first one of
// each outage tells the player once, with a toast; and while the store keeps changes it could not
// write, a watch object tries to save them again every kRetrySeconds of unscaled time (paused or
// not), so that the coins earned meanwhile reach the disk once space returns, even when nothing
// changes any more. The values live on in memory all along: the game plays on with them.
//
// The watch is a root object named kObjectName that survives scene loads, made in the current
// world on the first failure. Main thread only.
#include "platform/core/Behaviour.h"

class ProfileSaveWatch : public sf::BehaviourOf<ProfileSaveWatch> {
public:
  static constexpr const char* kObjectName = "ProfileSaveWatch";
  /// Shown once per outage.
  static constexpr const char* kToastText = "Progress cannot be saved: the disk is full or read-only";
  /// Unscaled seconds between two tries while saves fail.
  static constexpr double kRetrySeconds = 2.0;

  void Start() override;
  void Update() override;

  /// Tells the player about a new outage and makes sure the retries run. Does nothing more for an
  /// outage already told; without a world (a tool, a test) it only shows the toast.
  static void SaveFailed();

private:
  double nextTry_ = 0;  ///< Time::unscaledTime() of the next try
};
