/*
 * Passes the end of the intro animation to the running manager, whose btn_Done ignores repeated
 * calls.
 */
#include "level/LevelStartCamera.h"

#include "level/MyGameManager.h"
#include "platform/core/Debug.h"

void LevelStartCamera::StopLevelCamera() {
  if (MyGameManager* gm = MyGameManager::Instance.get()) {
    gm->btn_Done();
  } else {
    sf::Debug::LogWarning("LevelStartCamera: the intro ended but no level is running.");
  }
}
