// The minimap drawn from its kept picture of the still city shows what the map drawn afresh
// every frame shows: at the level's start, after driving on, after a building moved and after
// the scene was loaded again. Under Xvfb; with SHIFTFORM_SHOT_DIR set, the maps are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/desktop/ImageFile.h"
#include "app/desktop/Letterbox.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"
#include "support/SceneLookTest.h"

namespace {

using namespace sf;

class MinimapCacheWindowTest : public test::SceneLookTest {
protected:
  void SetUp() override {
    test::SceneLookTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(cached_.Init());
    ASSERT_TRUE(fresh_.Init());
    fresh_.SetMinimapCached(false);
    int w = 0, h = 0;
    app_.GetWindow().DrawableSize(w, h);
    box_ = desktop::Letterbox::Fit(w, h);
  }
  void TearDown() override {
    cached_.Shutdown();
    fresh_.Shutdown();
    test::SceneLookTest::TearDown();
  }

  // The map's square of the window, as the renderer places it.
  struct Square {
    int x = 0, y = 0, size = 0;  ///< window pixels, rows from the top
  };
  Square MapSquare(const RenderFrame& f) const {
    const glm::vec2 topLeft = box_.DesignToWindow({f.minimap.rect.x, f.minimap.rect.y});
    return {static_cast<int>(std::round(topLeft.x)), static_cast<int>(std::round(topLeft.y)),
            static_cast<int>(std::round(f.minimap.rect.height * box_.scale))};
  }
  desktop::ImagePixels DrawMap(desktop::Renderer& r, const RenderFrame& f, const std::string& name) {
    r.Draw(f, box_, GraphicsQuality::Current());
    const desktop::ImagePixels window = app_.ReadPixels();
    const Square s = MapSquare(f);
    desktop::ImagePixels map;
    map.width = map.height = s.size;
    for (int y = 0; y < s.size; ++y)
      for (int x = 0; x < s.size; ++x) {
        const auto p = window.At(s.x + x, s.y + y);
        map.rgba.insert(map.rgba.end(), {p.x, p.y, p.z, 255});
      }
    if (const char* keep = std::getenv("SHIFTFORM_SHOT_DIR"))
      desktop::ImageFile::SavePng(std::string(keep) + "/" + name, map);
    return map;
  }
  // Pixels of two maps more than 3 % apart in some channel.
  static int Differing(const desktop::ImagePixels& a, const desktop::ImagePixels& b) {
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) n += std::abs(a.rgba[i] - b.rgba[i]) > 8 ? 1 : 0;
    return n;
  }
  // This frame's world with the map's corner on a whole map pixel, where the kept picture's
  // pixels and the freshly drawn ones fall on the same spots of the ground.
  RenderFrame AlignedFrame() const {
    RenderFrame f = RenderFrameBuilder::Build(*world);
    const float density = std::round(f.minimap.rect.height * box_.scale) / f.minimap.worldSize;
    const float half = f.minimap.worldSize * 0.5f;
    f.minimap.target.x = std::round((f.minimap.target.x - half) * density) / density + half;
    f.minimap.target.z = std::round((f.minimap.target.z - half) * density) / density + half;
    return f;
  }
  // Both ways, the same map; returns the kept one.
  desktop::ImagePixels ExpectSameMap(const std::string& name) {
    const RenderFrame f = AlignedFrame();
    const desktop::ImagePixels kept = DrawMap(cached_, f, name + "-kept.png");
    const desktop::Renderer::Stats keptStats = cached_.LastStats();
    const desktop::ImagePixels afresh = DrawMap(fresh_, f, name + "-afresh.png");
    EXPECT_GT(keptStats.mapKept, 500) << name << ": the still city comes from the kept picture";
    EXPECT_LT(keptStats.mapMeshes, fresh_.LastStats().mapMeshes) << name;
    EXPECT_LE(Differing(kept, afresh), kTolerance) << name;
    return kept;
  }
  /// Pixels allowed to differ: the ground's grid lines are shaded from a differently placed
  /// quad, which may move a line's soft edge by a step of colour here and there (one pixel by
  /// one step in these maps; a stale building is hundreds).
  static constexpr int kTolerance = 4;

  desktop::Renderer cached_, fresh_;
  desktop::Letterbox box_;
};

TEST_F(MinimapCacheWindowTest, KeptPictureShowsWhatAFreshDrawingShows) {
  StoreProfile(2, 1, 1);
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(60);
  ExpectSameMap("start");

  // Drive on, the map drawn from the kept picture every frame: what moves is drawn afresh, the
  // rest copied from wherever the map now is.
  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Input::SetAxis("Vertical", 1.f);
  for (int i = 0; i < 40; ++i) {
    Run(2);
    cached_.Draw(RenderFrameBuilder::Build(*world), box_, GraphicsQuality::Current());
  }
  Input::SetAxis("Vertical", 0.f);
  Run(20);
  const desktop::ImagePixels before = ExpectSameMap("driven");

  // A building on the map moves (as no building of the game does): the kept picture notices.
  MeshRenderer* largest = nullptr;
  float largestArea = 0.f;
  const RenderFrame now = RenderFrameBuilder::Build(*world);
  for (MeshRenderer* m : world->FindObjectsOfType<MeshRenderer>()) {
    const Vec3 at = m->transform()->position(), size = m->transform()->lossyScale();
    const float area = size.x * size.z;
    if (m->primitive != Primitive::Box || size.y < 4.f || area <= largestArea) continue;
    if (std::abs(at.x - now.minimap.target.x) > 40.f || std::abs(at.z - now.minimap.target.z) > 40.f) continue;
    largest = m;
    largestArea = area;
  }
  ASSERT_NE(largest, nullptr) << "a building near the player";
  largest->transform()->setPosition(largest->transform()->position() + Vec3(12.f, 0.f, 0.f));
  const desktop::ImagePixels after = ExpectSameMap("building-moved");
  EXPECT_GT(cached_.LastStats().mapRedrawn, 0);
  EXPECT_GT(Differing(before, after), 100) << "the building's move shows on the map";

  // The scene loaded again: new objects, the kept picture drawn anew.
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(30);
  ExpectSameMap("reloaded");
  EXPECT_GT(cached_.LastStats().mapRedrawn, 500);
}

}  // namespace
