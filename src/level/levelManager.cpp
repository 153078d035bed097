#include "level/levelManager.h"

#include <string>

#include "level/MyGameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "profile/Preferences.h"

using namespace sf;

void levelManager::Start() {
  Preferences* profile = Preferences::Instance();
  // Mode and level fall back as MyGameManager's do (it reports them): a profile without a valid
  // mode plays the challenge, a level the scene lacks plays level 1.
  const int mode = MyGameManager::PlayedGameMode(profile->GameMode());
  curLevel = mode == 2 ? MyGameManager::PlayedLevel(profile->Level(), static_cast<int>(Levels.size())) : profile->Level();
  selectedPlayer = profile->Itemselected();
  LevelOnAnim = LevelOnCamera ? LevelOnCamera->GetComponent<Animator>() : nullptr;

  if (mode != 2) {
    if (mainCamera) mainCamera->SetActive(true);
    if (LevelOnCamera) LevelOnCamera->SetActive(false);
    return;
  }

  const int li = curLevel - 1;
  if (li < 0 || li >= static_cast<int>(Levels.size()) || !Levels[li]) {
    Debug::LogError("levelManager: level " + std::to_string(curLevel) + " has no content in this scene (levels 1 to " +
                    std::to_string(Levels.size()) + "); no level content was activated.");
  } else {
    Levels[li]->SetActive(true);
  }
  if (LevelOnCamera) LevelOnCamera->SetActive(true);
  if (LevelOnAnim) LevelOnAnim->SetInteger("Level", curLevel);

  // MyGameManager falls back to rig 1 for a profile without a choice; the pose follows it.
  int pi = selectedPlayer - 1;
  if (pi < 0 || pi >= static_cast<int>(Players.size())) pi = 0;
  if (pi >= static_cast<int>(Players.size()) || !Players[pi]) return;
  if (li < 0 || li >= static_cast<int>(spawningPoints.size()) || !spawningPoints[li]) {
    Debug::LogError("levelManager: level " + std::to_string(curLevel) + " has no spawn point; the player starts where the scene put it.");
    return;
  }
  Transform* spawn = spawningPoints[li]->transform();
  Players[pi]->transform()->setPosition(spawn->position());
  Players[pi]->transform()->setRotation(spawn->rotation());
}
