// The creature rigs drawn by the desktop front end (under Xvfb): a dog running in the city behind
// the robot camera, and the rhino wading in the lake with the water tint. With SHIFTFORM_SHOT_DIR
// set, the pictures are kept there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"
#include "profile/Preferences.h"
#include "support/SceneLookTest.h"

namespace {

using namespace sf;
namespace fs = std::filesystem;

class CreatureRigsLookTest : public test::SceneLookTest {
protected:
  // Mean colour of the picture's middle third.
  static Vec3 MiddleColour(const desktop::ImagePixels& img) {
    Vec3 sum(0.f);
    int n = 0;
    for (int y = img.height / 3; y < 2 * img.height / 3; y += 7)
      for (int x = img.width / 3; x < 2 * img.width / 3; x += 7) {
        const auto p = img.At(x, y);
        sum += Vec3(float(p.x), float(p.y), float(p.z));
        ++n;
      }
    return sum / float(n);
  }

};

TEST_F(CreatureRigsLookTest, DogInTheStreetAndRhinoInTheLake) {
  Preferences* p = Preferences::Instance();
  p->SetGameMode(1);
  p->SetItemselected(10);  // the dog: the fourth creature after the six transforming rigs
  PreferencesStore::Shared().SetInt("TutOnce", 1);
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(2);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Input::SetAxis("Vertical", 1.f);
  Input::SetAxis("Horizontal", 0.3f);
  Run(50);
  Input::SetAxis("Horizontal", 0.f);
  Run(30);
  const auto dog = Shot("creature-dog.png");
  Input::SetAxis("Vertical", 0.f);
  EXPECT_GT(Colours(dog), 60u) << "the city behind the dog";

  // The rhino, chosen in a new run, walks into the lake: the picture turns blue.
  world.reset();
  Time::Reset();
  Input::Reset();
  world = std::make_unique<World>();
  p->SetItemselected(8);
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(2);
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  MyGameManager* gm = MyGameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  GameObject* rhino = gm->TrasformerPlayers[7].get();
  Run(60);  // the camera settles behind the rhino
  const auto dry = MiddleColour(Shot("creature-rhino-street.png"));
  GameObject* lake = GameObject::FindWithTag("waterplane");
  ASSERT_NE(lake, nullptr);
  rhino->transform()->setPosition(lake->transform()->position() + Vec3(0.f, 0.5f, 0.f));
  Run(60);
  GameObject* overlay = GameObject::FindWithTag("Canvas")->transform()->GetChild(0)->gameObject();
  ASSERT_TRUE(overlay->activeInHierarchy());
  const auto wet = MiddleColour(Shot("creature-rhino-lake.png"));
  EXPECT_GT(wet.z - wet.x, dry.z - dry.x + 10.f) << "the water tint makes the view bluer";
}

}  // namespace
