// The sun's map of what stands still is kept from frame to frame and slid as the camera moves; the
// pictures drawn with it are the ones a fresh renderer draws, and what moves casts its shadow where
// it is now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/DesktopApp.h"
#include "platform/core/Debug.h"
#include "platform/render/CameraMath.h"
#include "platform/render/GraphicsQuality.h"

namespace sf::desktop {
namespace {

MeshInstance Block(glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
  MeshInstance m;
  m.primitive = Primitive::Box;
  m.world = glm::scale(glm::translate(glm::mat4(1.f), at), size);
  m.colour = colour;
  return m;
}

// Towers of mixed heights on a street grid seen from above, and a van in the street before them;
// the sun travels along (0.6, -1, -0.6), so shadows fall towards the camera and to the right.
RenderFrame Town(float cameraX, float vanX) {
  RenderFrame f;
  f.camera.position = {cameraX, 22.f, -30.f};
  f.camera.rotation = glm::angleAxis(glm::radians(35.f), glm::vec3(1.f, 0.f, 0.f));
  f.light.direction = glm::normalize(glm::vec3(0.6f, -1.f, -0.6f));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      const float h = 3.f + static_cast<float>((i * 7 + j * 3) % 5) * 2.5f;
      f.meshes.push_back(Block({-16.f + i * 8.f, h * 0.5f, 2.f + j * 9.f}, {5.f, h, 5.f}, {0.75f, 0.72f, 0.68f, 1.f}));
    }
  f.meshes.push_back(Block({0.f, 0.1f, 5.f}, {60.f, 0.2f, 60.f}, {0.45f, 0.45f, 0.47f, 1.f}));  // the pavement
  f.meshes.push_back(Block({vanX, 1.2f, -14.f}, {4.5f, 2.4f, 2.f}, {0.9f, 0.8f, 0.2f, 1.f}));  // the van
  return f;
}

class ShadowMapWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
      GTEST_SKIP() << "no X display (DISPLAY is unset); run under Xvfb to test the window";
    Debug::SetEcho(false);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    GraphicsQuality::SetLevel(3);  // the default: a 1,024-texel map over 40 m, 8 cm a texel
    ASSERT_TRUE(Open());
  }
  void TearDown() override { app_.Close(); }
  bool Open() {
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    return app_.Open(options);
  }
  ImagePixels DrawOnce(const RenderFrame& frame) {
    app_.PollEvents();
    app_.Draw(frame, {});
    ImagePixels img = app_.ReadPixels();
    app_.Present();
    return img;
  }
  /// The same frame drawn by a renderer that starts with nothing kept.
  ImagePixels DrawnAfresh(const RenderFrame& frame) {
    app_.Close();
    EXPECT_TRUE(Open());
    return DrawOnce(frame);
  }
  static int Differing(const ImagePixels& a, const ImagePixels& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
      n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
  }
  static int Green(const RenderFrame& f, const ImagePixels& img, glm::vec3 world) {
    const glm::vec3 v = CameraMath::WorldToViewport(f.camera, static_cast<float>(img.width) / img.height, world);
    return img.At(static_cast<int>(v.x * img.width), static_cast<int>((1.f - v.y) * img.height)).y;
  }

  DesktopApp app_;
};

TEST_F(ShadowMapWindowTest, KeptMapSlidWithTheCameraDrawsWhatAFreshOneDraws) {
  // The camera pans 0.35 m a frame (four to five texels of the map) while the van drives on.
  RenderFrame f;
  ImagePixels first, last;
  for (int i = 0; i < 10; ++i) {
    f = Town(-1.f + 0.35f * static_cast<float>(i), -8.f + 1.2f * static_cast<float>(i));
    last = DrawOnce(f);
    if (i == 0) first = last;
    if (i >= 2) EXPECT_GT(app_.LastFrameStats().world.shadowKept, 15) << "the towers come from the kept map, frame " << i;
  }
  const RenderFrame start = Town(-1.f, -8.f);
  // Just in front of the van, on the pavement: in its shadow at the start, lit once it drove on.
  const glm::vec3 shadowThen(-8.f + 0.6f, 0.2f, -15.6f), shadowNow(-8.f + 10.8f + 0.6f, 0.2f, -15.6f);
  EXPECT_LT(Green(start, first, shadowThen) + 25, Green(f, last, shadowThen)) << "no shadow left where the van was";
  EXPECT_LT(Green(f, last, shadowNow) + 25, Green(f, last, shadowThen)) << "the van casts where it is now";

  const ImagePixels fresh = DrawnAfresh(f);
  ASSERT_EQ(fresh.rgba.size(), last.rgba.size());
  EXPECT_EQ(Differing(last, fresh), 0);
}

TEST_F(ShadowMapWindowTest, KeptCasterThatGoesIsGoneFromTheMap) {
  RenderFrame f = Town(0.f, -8.f);
  for (int i = 0; i < 3; ++i) DrawOnce(f);
  ASSERT_GT(app_.LastFrameStats().world.shadowKept, 15);
  f.meshes.erase(f.meshes.begin() + 6);  // a tower in the middle of the view is pulled down
  const ImagePixels after = DrawOnce(f);
  const ImagePixels fresh = DrawnAfresh(f);
  ASSERT_EQ(fresh.rgba.size(), after.rgba.size());
  EXPECT_EQ(Differing(after, fresh), 0);
}

}  // namespace
}  // namespace sf::desktop
