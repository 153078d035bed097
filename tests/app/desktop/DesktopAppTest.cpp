// The desktop front end drawing real frames. Needs an X display; under Xvfb set
// LIBGL_ALWAYS_SOFTWARE=1 so Mesa's software renderer is used.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/desktop/BenchReport.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "app/desktop/Window.h"
#include "platform/core/Debug.h"
#include "platform/render/CameraMath.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace sf::desktop {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};
Rgb At(const ImagePixels& img, int x, int y) {
  const glm::u8vec4 p = img.At(x, y);
  return {p.x, p.y, p.z};
}
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") is not within "
                                       << tolerance << " of (" << want.r << "," << want.g << "," << want.b << ")";
}

// Where a world point lands in a window-sized picture that fills the design frame.
glm::ivec2 PixelOf(const RenderCamera& cam, const ImagePixels& img, glm::vec3 world) {
  const glm::vec3 v = CameraMath::WorldToViewport(cam, static_cast<float>(img.width) / img.height, world);
  return {static_cast<int>(v.x * img.width), static_cast<int>((1.f - v.y) * img.height)};
}

RenderCamera StreetCamera() {
  RenderCamera cam;
  cam.position = {0.f, 4.f, -12.f};
  cam.rotation = glm::angleAxis(glm::radians(12.f), glm::vec3(1.f, 0.f, 0.f));  // pitched down a little
  cam.fieldOfView = 60.f;
  return cam;
}

MeshInstance Box(glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
  MeshInstance m;
  m.primitive = Primitive::Box;
  m.world = glm::scale(glm::translate(glm::mat4(1.f), at), size);
  m.colour = colour;
  return m;
}

// Red on the left, green in the middle, blue on the right, standing on the ground.
RenderFrame ThreeBoxes() {
  RenderFrame f;
  f.camera = StreetCamera();
  f.meshes.push_back(Box({-4.f, 1.f, 4.f}, {2.f, 2.f, 2.f}, {0.9f, 0.1f, 0.1f, 1.f}));
  f.meshes.push_back(Box({0.f, 1.5f, 10.f}, {3.f, 3.f, 3.f}, {0.1f, 0.8f, 0.2f, 1.f}));
  f.meshes.push_back(Box({4.f, 1.f, 4.f}, {2.f, 2.f, 2.f}, {0.15f, 0.25f, 0.95f, 1.f}));
  MeshInstance sphere;
  sphere.primitive = Primitive::Sphere;
  sphere.world = glm::scale(glm::translate(glm::mat4(1.f), {-1.5f, 0.8f, 1.f}), glm::vec3(1.6f));
  sphere.colour = {0.95f, 0.8f, 0.2f, 1.f};
  f.meshes.push_back(sphere);
  MeshInstance capsule;
  capsule.primitive = Primitive::Capsule;
  capsule.world = glm::translate(glm::mat4(1.f), {2.f, 1.f, 0.f});
  capsule.colour = {0.85f, 0.85f, 0.9f, 1.f};
  f.meshes.push_back(capsule);
  for (int i = 0; i < 12; ++i)  // a row of buildings fading into the fog
    f.meshes.push_back(Box({-14.f, 6.f, 10.f + i * 22.f}, {8.f, 12.f, 8.f}, {0.6f, 0.58f, 0.55f, 1.f}));
  for (int i = 0; i < 8; ++i) {
    Particle p;
    p.position = {1.5f + 0.3f * i, 2.5f + 0.2f * i, 2.f};
    p.size = 0.5f;
    p.colour = {1.f, 0.6f, 0.1f, 0.8f};
    f.particles.push_back(p);
  }
  f.minimap.enabled = true;
  f.minimap.target = {0.f, 0.f, 2.f};
  f.minimap.worldSize = 40.f;
  f.minimap.markers.push_back({MinimapMarker::Kind::Player, {0.f, 0.f, 0.f}, 0.f, {0.2f, 0.9f, 1.f, 1.f}});
  f.minimap.markers.push_back({MinimapMarker::Kind::Enemy, {4.f, 0.f, 4.f}, 0.f, {1.f, 0.2f, 0.2f, 1.f}});
  return f;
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
      f.meshes.push_back(Box({-16.f + i * 8.f, h * 0.5f, 2.f + j * 9.f}, {5.f, h, 5.f}, {0.75f, 0.72f, 0.68f, 1.f}));
    }
  f.meshes.push_back(Box({0.f, 0.1f, 5.f}, {60.f, 0.2f, 60.f}, {0.45f, 0.45f, 0.47f, 1.f}));  // the pavement
  f.meshes.push_back(Box({vanX, 1.2f, -14.f}, {4.5f, 2.4f, 2.f}, {0.9f, 0.8f, 0.2f, 1.f}));  // the van
  return f;
}

constexpr glm::vec4 kPanelColour{0.95f, 0.7f, 0.1f, 1.f};
const DesignRect kPanel{40.f, 40.f, 320.f, 90.f};

UiDrawList PanelWithTitle() {
  UiDrawList ui;
  ui.AddRect(kPanel, kPanelColour);
  ui.AddText(kPanel, "SHIFTFORM", 48.f, {0.05f, 0.05f, 0.1f, 1.f}, TextAlign::MiddleCenter);
  ui.AddToast("Saved");
  return ui;
}

class DesktopAppTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
      GTEST_SKIP() << "no X display (DISPLAY is unset); run under Xvfb to test the window";
    Debug::SetEcho(false);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options)) << "cannot open a window on DISPLAY=" << std::getenv("DISPLAY");
    GraphicsQuality::SetLevel(3);
    outDir_ = fs::temp_directory_path() / ("shiftform-desktop-" + std::to_string(::getpid()));
    fs::create_directories(outDir_);
  }
  void TearDown() override {
    app_.Close();
    GraphicsQuality::SetLevel(3);
    std::error_code ec;
    if (!outDir_.empty()) fs::remove_all(outDir_, ec);
  }
  ImagePixels DrawOnce(const RenderFrame& frame, const UiDrawList& ui) {
    app_.PollEvents();
    app_.Draw(frame, ui);
    ImagePixels img = app_.ReadPixels();
    app_.Present();
    return img;
  }
  /// The same frame drawn by a renderer that starts with nothing kept from earlier frames.
  ImagePixels DrawnAfresh(const RenderFrame& frame) {
    app_.Close();
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    EXPECT_TRUE(app_.Open(options));
    return DrawOnce(frame, {});
  }
  static int Differing(const ImagePixels& a, const ImagePixels& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
      n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
  }
  // Resizes the window and waits until the GL drawable follows.
  bool ResizeTo(int w, int h) {
    app_.GetWindow().SetSize(w, h);
    for (int i = 0; i < 100; ++i) {
      app_.PollEvents();
      int dw = 0, dh = 0;
      app_.GetWindow().DrawableSize(dw, dh);
      if (dw == w && dh == h) return true;
      SDL_Delay(10);
    }
    return false;
  }

  DesktopApp app_;
  fs::path outDir_;
};

TEST_F(DesktopAppTest, DrawsLitWorldUnderTheUiAndSavesItAsPng) {
  RenderFrame frame = ThreeBoxes();
  // A mesh built in code, floating on the right.
  MeshInstance built;
  built.primitive = Primitive::Mesh;
  built.meshId = MeshLibrary::Add(PrimitiveMesh::Build(Primitive::Sphere));
  built.world = glm::scale(glm::translate(glm::mat4(1.f), {7.f, 4.f, 12.f}), glm::vec3(2.f));
  built.colour = {0.9f, 0.1f, 0.9f, 1.f};
  frame.meshes.push_back(built);
  const ImagePixels img = DrawOnce(frame, PanelWithTitle());
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  // Each box shows its own colour where it projects (lit or in shade, the hue survives).
  struct Expect {
    glm::vec3 at;
    int channel;  // 0 red, 1 green, 2 blue: the one that must dominate
  };
  for (const Expect& e : {Expect{{-4.f, 1.f, 3.f}, 0}, Expect{{0.f, 1.5f, 8.5f}, 1}, Expect{{4.f, 1.f, 3.f}, 2}}) {
    const glm::ivec2 p = PixelOf(frame.camera, img, e.at);
    const glm::u8vec4 c = img.At(p.x, p.y);
    const int v[3] = {c.x, c.y, c.z};
    EXPECT_GT(v[e.channel], 60) << "box " << e.channel << " at pixel " << p.x << "," << p.y;
    for (int k = 0; k < 3; ++k) {
      if (k == e.channel) continue;
      EXPECT_GT(v[e.channel], v[k] + 40) << "box " << e.channel << " at " << p.x << "," << p.y;
    }
  }
  const glm::ivec2 bp = PixelOf(frame.camera, img, {7.f, 4.f, 11.f});
  const Rgb magenta = At(img, bp.x, bp.y);
  EXPECT_GT(magenta.r, magenta.g + 40) << "the built mesh is drawn";
  EXPECT_GT(magenta.b, magenta.g + 40);
  // Left stays left: the red box is on the left half, the blue one on the right (no mirroring).
  EXPECT_LT(PixelOf(frame.camera, img, {-4.f, 1.f, 3.f}).x, 640);
  EXPECT_GT(PixelOf(frame.camera, img, {4.f, 1.f, 3.f}).x, 640);

  // The sky above the horizon is blue-ish and brighter towards the horizon than at the top.
  const Rgb skyTop = At(img, 640, 4);
  EXPECT_GT(skyTop.b, skyTop.r + 30);
  // The UI panel has exactly its colour, and the title's glyphs are dark pixels inside it.
  EXPECT_TRUE(Near(At(img, 48, 46), {242, 179, 26}, 2));
  int glyphPixels = 0;
  for (int y = 40; y < 130; ++y)
    for (int x = 40; x < 360; ++x) glyphPixels += At(img, x, y).r < 100 ? 1 : 0;
  EXPECT_GT(glyphPixels, 400) << "the title should be drawn inside the panel";
  EXPECT_LT(glyphPixels, 320 * 90 / 2);
  // Toast: a dark box near the bottom centre with light text.
  int light = 0;
  for (int y = 560; y < 660; ++y)
    for (int x = 560; x < 720; ++x) light += At(img, x, y).r > 200 && At(img, x, y).g > 200 ? 1 : 0;
  EXPECT_GT(light, 20) << "the toast text should be drawn near the bottom";

  // The ground has its grid: along a row of ground pixels the colour changes.
  int changes = 0;
  for (int x = 1; x < 1280; ++x) changes += std::abs(At(img, x, 700).g - At(img, x - 1, 700).g) > 6 ? 1 : 0;
  EXPECT_GT(changes, 2);

  // Written as PNG and read back unchanged.
  const std::string path = (outDir_ / "frame.png").string();
  ASSERT_TRUE(ImageFile::SavePng(path, img));
  const ImagePixels back = ImageFile::Load(path);
  ASSERT_EQ(back.width, img.width);
  ASSERT_EQ(back.height, img.height);
  EXPECT_EQ(back.rgba, img.rgba);
  if (const char* keep = std::getenv("SHIFTFORM_KEEP_SCREENSHOT")) ImageFile::SavePng(keep, img);
  MeshLibrary::Clear();
}

TEST_F(DesktopAppTest, TracersGlowAndHealthBarsShowTheirFill) {
  RenderFrame frame;
  frame.camera = StreetCamera();
  frame.ground.enabled = false;
  frame.fog.enabled = false;
  // A dark wall far behind, so the glow has something to light up.
  frame.meshes.push_back(Box({0.f, 4.f, 40.f}, {60.f, 30.f, 1.f}, {0.08f, 0.08f, 0.1f, 1.f}));
  Streak tracer;
  tracer.tail = {-4.f, 3.f, 6.f};
  tracer.head = {4.f, 3.f, 6.f};
  tracer.width = 0.4f;
  tracer.colour = {1.f, 0.3f, 0.2f, 1.f};
  frame.streaks.push_back(tracer);
  WorldBar bar;
  bar.position = {0.f, 6.f, 10.f};
  bar.width = 6.f;
  bar.height = 1.f;
  bar.fill = 0.5f;
  bar.fillColour = {0.1f, 0.9f, 0.1f, 1.f};
  bar.backColour = {0.f, 0.f, 0.f, 1.f};
  frame.bars.push_back(bar);
  const ImagePixels img = DrawOnce(frame, UiDrawList());
  EXPECT_EQ(app_.LastFrameStats().world.streaks, 1);
  EXPECT_EQ(app_.LastFrameStats().world.bars, 1);

  const Rgb wall = At(img, PixelOf(frame.camera, img, {0.f, 0.5f, 39.f}).x, PixelOf(frame.camera, img, {0.f, 0.5f, 39.f}).y);
  const glm::ivec2 head = PixelOf(frame.camera, img, {3.6f, 3.f, 6.f});
  const glm::ivec2 tail = PixelOf(frame.camera, img, {-3.9f, 3.f, 6.f});
  const Rgb bright = At(img, head.x, head.y), faint = At(img, tail.x, tail.y);
  EXPECT_GT(bright.r, wall.r + 150) << "the head of the tracer glows";
  EXPECT_GT(bright.r, faint.r + 80) << "and it fades toward the tail";
  const glm::ivec2 filled = PixelOf(frame.camera, img, {-1.5f, 6.f, 10.f});
  const glm::ivec2 empty = PixelOf(frame.camera, img, {1.5f, 6.f, 10.f});
  const Rgb green = At(img, filled.x, filled.y), dark = At(img, empty.x, empty.y);
  EXPECT_GT(green.g, green.r + 100) << "the left half of the bar is filled";
  EXPECT_LT(dark.g, 30) << "the right half shows the dark back";
}

TEST_F(DesktopAppTest, KeepsTheDesignAspectWithBlackBars) {
  struct Case {
    int w, h;
    glm::ivec2 bar;       // a pixel on a bar
    glm::ivec2 panel;     // the panel's (48, 46) design point in this window
  };
  // 960x720: 0.75 scale, 540 tall picture, 90 px bars above and below.
  // 1280x560: 0.7778 scale, 996 wide picture, 142 px bars left and right.
  for (const Case& c : {Case{960, 720, {480, 40}, {36, 90 + 35}}, Case{1280, 560, {60, 280}, {142 + 37, 36}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_TRUE(ResizeTo(c.w, c.h)) << "the window did not take the new size";
    const ImagePixels img = DrawOnce(ThreeBoxes(), PanelWithTitle());
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    EXPECT_TRUE(Near(At(img, c.bar.x, c.bar.y), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(img, c.w - 1 - c.bar.x, c.h - 1 - c.bar.y), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(img, c.panel.x, c.panel.y), {242, 179, 26}, 2));
    const Rgb middle = At(img, c.w / 2, c.h / 2);
    EXPECT_GT(middle.r + middle.g + middle.b, 60) << "the world fills the picture between the bars";
  }
}

TEST_F(DesktopAppTest, QualityLevelsChangeDrawDistanceAndShadows) {
  // A tall tower 200 m away, no fog: drawn at the top level, beyond the lowest level's reach.
  RenderFrame far;
  far.camera.position = {0.f, 2.f, 0.f};
  far.fog.enabled = false;
  far.meshes.push_back(Box({0.f, 30.f, 200.f}, {30.f, 60.f, 10.f}, {0.9f, 0.1f, 0.1f, 1.f}));
  const glm::ivec2 p = PixelOf(far.camera, ImagePixels{1280, 720, {}}, {0.f, 20.f, 195.f});
  GraphicsQuality::SetLevel(5);
  const Rgb top = At(DrawOnce(far, {}), p.x, p.y);
  EXPECT_GT(top.r, top.b + 60) << "the tower is within the top level's draw distance";
  GraphicsQuality::SetLevel(0);
  const Rgb low = At(DrawOnce(far, {}), p.x, p.y);
  EXPECT_LT(low.r, low.b) << "the tower is beyond the lowest level's draw distance";

  // A slab above the ground with the sun straight above: the ground under it is darker with
  // shadows (level 4) than without (level 0).
  RenderFrame shade;
  shade.camera = StreetCamera();
  shade.light.direction = {0.f, -1.f, 0.f};
  shade.meshes.push_back(Box({0.f, 3.f, 6.f}, {6.f, 0.3f, 6.f}, {0.8f, 0.8f, 0.8f, 1.f}));
  const glm::ivec2 g = PixelOf(shade.camera, ImagePixels{1280, 720, {}}, {0.f, 0.f, 4.f});
  GraphicsQuality::SetLevel(0);
  const Rgb lit = At(DrawOnce(shade, {}), g.x, g.y);
  GraphicsQuality::SetLevel(4);
  const Rgb shadowed = At(DrawOnce(shade, {}), g.x, g.y);
  EXPECT_LT(shadowed.g + 30, lit.g) << "ground under the slab should be in shadow at level 4";
}

// Closed solids cast from their faces turned to the sun only; a plane or an open mesh casts from
// either side, so one turned upside down still throws its shadow.
TEST_F(DesktopAppTest, ClosedSolidsAndUpsideDownPlanesBothCastShadows) {
  RenderFrame f;
  f.camera = StreetCamera();
  f.light.direction = {0.f, -1.f, 0.f};
  f.meshes.push_back(Box({-5.f, 3.f, 6.f}, {3.f, 0.3f, 3.f}, {0.8f, 0.8f, 0.8f, 1.f}));
  MeshInstance plane;  // 10 m plane scaled to 3 m, turned so that its face looks down
  plane.primitive = Primitive::Plane;
  plane.world = glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), {5.f, 3.f, 6.f}), glm::pi<float>(),
                                       glm::vec3(0.f, 0.f, 1.f)),
                           glm::vec3(0.3f));
  plane.colour = {0.8f, 0.8f, 0.8f, 1.f};
  f.meshes.push_back(plane);
  GraphicsQuality::SetLevel(0);
  const ImagePixels lit = DrawOnce(f, {});
  GraphicsQuality::SetLevel(4);
  const ImagePixels shaded = DrawOnce(f, {});
  for (float x : {-5.f, 5.f}) {
    const glm::ivec2 g = PixelOf(f.camera, lit, {x, 0.f, 5.5f});
    EXPECT_LT(At(shaded, g.x, g.y).g + 30, At(lit, g.x, g.y).g) << "no shadow under the caster at x = " << x;
  }
  const glm::ivec2 open = PixelOf(f.camera, lit, {0.f, 0.f, 5.5f});
  EXPECT_TRUE(Near(At(shaded, open.x, open.y), At(lit, open.x, open.y), 6)) << "shadow where nothing casts one";
}

// With nothing overlapping (one box, the ground and the sky behind it), every pixel of the picture
// is written exactly once, and the benchmark's report prints those counts.
TEST_F(DesktopAppTest, WorkCounterCountsThePixelsEachPassWrites) {
  RenderFrame f;
  f.camera = StreetCamera();
  f.meshes.push_back(Box({0.f, 2.f, 10.f}, {4.f, 4.f, 4.f}, {0.9f, 0.3f, 0.2f, 1.f}));
  app_.WorkCounter().SetEnabled(true);
  GraphicsQuality::SetLevel(0);  // a half-size picture (640 x 360) and no shadow map
  BenchReport report(8);
  for (int i = 0; i < 8; ++i) {
    DrawOnce(f, {});
    report.Add(0.02, app_.LastFrameStats());
  }
  const GpuWorkCounter& work = app_.WorkCounter();
  ASSERT_GE(work.FramesCounted(), 4) << "counts are read a few frames late, never lost";
  EXPECT_GT(work.PerFrame(GpuWorkCounter::kSolid), 1000.0);
  EXPECT_DOUBLE_EQ(work.PerFrame(GpuWorkCounter::kSolid) + work.PerFrame(GpuWorkCounter::kBackdrop), 640.0 * 360.0);
  EXPECT_DOUBLE_EQ(work.PerFrame(GpuWorkCounter::kShadowMap), 0.0);
  if (work.CountsFragments()) {
    EXPECT_GE(work.FragmentsPerFrame(GpuWorkCounter::kBackdrop), work.PerFrame(GpuWorkCounter::kBackdrop));
  }

  char* text = nullptr;
  size_t length = 0;
  std::FILE* out = open_memstream(&text, &length);
  ASSERT_NE(out, nullptr);
  report.Print(out, "Test scene", work);
  std::fclose(out);
  const std::string printed(text, length);
  std::free(text);
  EXPECT_NE(printed.find("8 frames of 'Test scene': 50.0 frames per second, median 20.00 ms"), std::string::npos) << printed;
  EXPECT_NE(printed.find("per frame: 1 meshes drawn"), std::string::npos) << printed;
  EXPECT_NE(printed.find("k solid"), std::string::npos) << printed;

  // With shadows on, the sun's map is drawn too.
  GraphicsQuality::SetLevel(4);
  for (int i = 0; i < 8; ++i) DrawOnce(f, {});
  EXPECT_GT(work.PerFrame(GpuWorkCounter::kShadowMap), 0.0);
  EXPECT_EQ(app_.LastFrameStats().world.shadowKept, 1) << "the box stood still: its depth is kept from frame to frame";
}

// A box standing wholly behind a nearer wall is not sent to the GPU, and the picture is the one
// drawn without it to the pixel; a box showing past the wall's edge is drawn. Likewise a caster
// the sun sees only behind a tower is left out of the shadow map.
TEST_F(DesktopAppTest, MeshesWhollyBehindANearerBoxAreLeftOutAndThePictureStaysTheSame) {
  RenderFrame f;
  f.camera = StreetCamera();
  f.meshes.push_back(Box({0.f, 4.f, 8.f}, {12.f, 8.f, 1.f}, {0.7f, 0.7f, 0.65f, 1.f}));   // the wall
  f.meshes.push_back(Box({7.5f, 1.f, 12.f}, {2.f, 2.f, 2.f}, {0.1f, 0.8f, 0.2f, 1.f}));   // past its edge
  const ImagePixels without = DrawOnce(f, {});
  EXPECT_EQ(app_.LastFrameStats().world.occluded, 0);

  f.meshes.push_back(Box({0.f, 1.f, 14.f}, {2.f, 2.f, 2.f}, {0.9f, 0.1f, 0.1f, 1.f}));    // behind it
  MeshInstance ball;
  ball.primitive = Primitive::Sphere;
  ball.world = glm::scale(glm::translate(glm::mat4(1.f), {-2.f, 3.f, 20.f}), glm::vec3(3.f));
  ball.colour = {0.2f, 0.3f, 0.9f, 0.5f};  // see-through, and hidden all the same
  f.meshes.push_back(ball);
  const ImagePixels with = DrawOnce(f, {});
  const Renderer::Stats& stats = app_.LastFrameStats().world;
  EXPECT_EQ(stats.occluded, 2);
  EXPECT_EQ(stats.instances, 2) << "the wall and the box past its edge";
  EXPECT_GE(stats.occluders, 1);
  ASSERT_EQ(with.rgba.size(), without.rgba.size());
  EXPECT_TRUE(with.rgba == without.rgba) << "hidden meshes change no pixel";
  const glm::ivec2 green = PixelOf(f.camera, with, {7.8f, 1.f, 11.f});
  EXPECT_GT(At(with, green.x, green.y).g, At(with, green.x, green.y).r + 40) << "the box past the edge shows";

  // A crate in a tower's shade, seen from the sun, stays out of the shadow map; the sun travels
  // along (-0.4, -1, 0.6), so from the crate it stands up to the right, behind the tower.
  f.meshes.push_back(Box({-8.f, 10.f, 30.f}, {6.f, 20.f, 6.f}, {0.6f, 0.6f, 0.6f, 1.f}));
  DrawOnce(f, {});
  const Renderer::Stats before = app_.LastFrameStats().world;
  ASSERT_GT(before.shadowCasters, 0);
  f.meshes.push_back(Box({-14.f, 0.5f, 37.f}, {1.f, 1.f, 1.f}, {0.8f, 0.5f, 0.2f, 1.f}));
  DrawOnce(f, {});
  EXPECT_EQ(app_.LastFrameStats().world.shadowOccluded, before.shadowOccluded + 1);
  EXPECT_EQ(app_.LastFrameStats().world.shadowCasters, before.shadowCasters) << "the crate adds no caster";
}

// A tall mast just beside the picture: its bounding sphere reaches into the view, its box does
// not, so it is culled and the picture is the one drawn without it.
TEST_F(DesktopAppTest, AMastJustBesideTheViewIsCulledAndThePictureStaysTheSame) {
  RenderFrame f;
  f.camera = StreetCamera();
  f.meshes.push_back(Box({0.f, 1.5f, 10.f}, {3.f, 3.f, 3.f}, {0.1f, 0.8f, 0.2f, 1.f}));
  const ImagePixels without = DrawOnce(f, {});
  const Renderer::Stats before = app_.LastFrameStats().world;
  // Left of the left edge at the mast's depth, by a few metres: every corner of it is off the picture.
  const float depth = 30.f;
  const float edge = PixelOf(f.camera, without, {0.f, 0.f, depth}).x;
  float x = -10.f;
  while (PixelOf(f.camera, without, {x + 3.f, 0.f, depth}).x >= 0 && x > -200.f) x -= 1.f;
  ASSERT_GT(edge, 0.f);
  const MeshInstance mast = Box({x, 30.f, depth}, {1.f, 60.f, 1.f}, {0.9f, 0.1f, 0.1f, 1.f});
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(mast.world * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f));
    ASSERT_LT(PixelOf(f.camera, without, corner).x, 0) << "corner " << i << " is off the picture";
  }
  f.meshes.push_back(mast);
  const ImagePixels with = DrawOnce(f, {});
  const Renderer::Stats& stats = app_.LastFrameStats().world;
  EXPECT_EQ(stats.instances, before.instances);
  EXPECT_EQ(stats.culled, before.culled + 1);
  EXPECT_TRUE(with.rgba == without.rgba);
}

// A moving caster whose shadow cannot reach the view (a crate behind the camera: the sun throws its
// shadow further back) is not drawn into the shadow map and changes no pixel; a moving tower beside
// the view, whose shadow the sun throws into it, is drawn and its shadow shows.
TEST_F(DesktopAppTest, MovingCastersWhoseShadowsFallOutOfViewAreNotDrawnIntoTheShadowMap) {
  RenderFrame f;
  f.camera = StreetCamera();  // the sun travels along (-0.4, -1, 0.6): shadows fall to -x and +z
  f.meshes.push_back(Box({0.f, 1.f, 6.f}, {2.f, 2.f, 2.f}, {0.7f, 0.7f, 0.65f, 1.f}));
  DrawOnce(f, {});
  const ImagePixels without = DrawOnce(f, {});
  EXPECT_EQ(app_.LastFrameStats().world.shadowOutOfView, 0);

  for (float z : {-25.f, -25.5f, -26.f}) {  // behind the camera
    RenderFrame g = f;
    g.meshes.push_back(Box({0.f, 1.f, z}, {2.f, 2.f, 2.f}, {0.8f, 0.5f, 0.2f, 1.f}));
    const ImagePixels behind = DrawOnce(g, {});
    EXPECT_EQ(app_.LastFrameStats().world.shadowOutOfView, 1) << "at z = " << z;
    ASSERT_EQ(behind.rgba.size(), without.rgba.size());
    EXPECT_TRUE(behind.rgba == without.rgba) << "a shadow out of view changes no pixel, at z = " << z;
  }
  for (float z : {0.f, 0.3f}) {  // right of the view
    RenderFrame g = f;
    g.meshes.push_back(Box({20.f, 10.f, z}, {2.f, 20.f, 2.f}, {0.6f, 0.6f, 0.6f, 1.f}));
    const ImagePixels tower = DrawOnce(g, {});
    EXPECT_EQ(app_.LastFrameStats().world.shadowOutOfView, 0);
    const glm::ivec2 p = PixelOf(f.camera, tower, {15.f, 0.f, 7.5f + z});  // on the tower's shadow
    ASSERT_GT(p.x, 0);
    ASSERT_LT(p.x, tower.width);
    EXPECT_LT(At(tower, p.x, p.y).g + 30, At(without, p.x, p.y).g) << "the tower's shadow reaches into the view";
  }
}

// The sun's map of what stands still is kept from frame to frame and slid as the camera moves: the
// picture drawn with it is the one a fresh renderer draws, and what moves casts where it is now.
TEST_F(DesktopAppTest, KeptShadowMapSlidWithTheCameraDrawsWhatAFreshOneDraws) {
  // The camera pans 0.35 m a frame (four to five texels of the map) while the van drives on.
  RenderFrame f;
  ImagePixels first, last;
  for (int i = 0; i < 10; ++i) {
    f = Town(-1.f + 0.35f * static_cast<float>(i), -8.f + 1.2f * static_cast<float>(i));
    last = DrawOnce(f, {});
    if (i == 0) first = last;
    if (i >= 2) {
      EXPECT_GT(app_.LastFrameStats().world.shadowKept, 15) << "the towers come from the kept map, frame " << i;
    }
  }
  const RenderFrame start = Town(-1.f, -8.f);
  // Just in front of the van, on the pavement: in its shadow at the start, lit once it drove on.
  const glm::vec3 shadowThen(-8.f + 0.6f, 0.2f, -15.6f), shadowNow(-8.f + 10.8f + 0.6f, 0.2f, -15.6f);
  auto green = [](const RenderFrame& frame, const ImagePixels& img, glm::vec3 world) {
    const glm::ivec2 p = PixelOf(frame.camera, img, world);
    return At(img, p.x, p.y).g;
  };
  EXPECT_LT(green(start, first, shadowThen) + 25, green(f, last, shadowThen)) << "no shadow left where the van was";
  EXPECT_LT(green(f, last, shadowNow) + 25, green(f, last, shadowThen)) << "the van casts where it is now";

  const ImagePixels fresh = DrawnAfresh(f);
  ASSERT_EQ(fresh.rgba.size(), last.rgba.size());
  EXPECT_EQ(Differing(last, fresh), 0);
}

// The kept map wraps around at whole multiples of its width in the sun's view, lines that run
// through the world's origin and so through the middle of this town. The camera pans across them
// both ways while the van drives through the towers' shadows: the strips that come in are cut at
// the wrap edges, and the picture is the one a fresh renderer draws with everything in one map.
// A map too big to keep draws the town's shadows all the same.
TEST_F(DesktopAppTest, ShadowsStayWholeWhereTheKeptMapWrapsAround) {
  auto frame = [](int i) {
    RenderFrame f = Town(-6.f + 0.45f * static_cast<float>(i), -14.f + 1.5f * static_cast<float>(i));
    f.camera.position.z += 0.4f * static_cast<float>(i);
    f.meshes.back().world = glm::scale(glm::translate(glm::mat4(1.f), {-14.f + 1.5f * i, 1.2f, -3.f}), {4.5f, 2.4f, 2.f});
    return f;
  };
  RenderFrame f;
  ImagePixels last;
  int mostPieces = 0;
  for (int i = 0; i < 14; ++i) {
    f = frame(i);
    last = DrawOnce(f, {});
    if (i >= 2) {  // (the towers beside where the van was are drawn again, without it)
      EXPECT_GT(app_.LastFrameStats().world.shadowKept, 10) << "frame " << i;
      mostPieces = std::max(mostPieces, app_.LastFrameStats().world.shadowPieces);
    }
  }
  EXPECT_GE(mostPieces, 3) << "a strip that came in crossed a wrap edge";
  const ImagePixels fresh = DrawnAfresh(f);
  ASSERT_EQ(fresh.rgba.size(), last.rgba.size());
  EXPECT_EQ(Differing(last, fresh), 0);

  // On the pavement, in the shadow the low tower at the near left corner throws (to +x and -z),
  // and in the open before the towers: shaded and lit with the kept map and at the top level,
  // whose map is not kept, the same at the lowest, which draws no shadows.
  const glm::vec3 shaded(-14.5f, 0.2f, -1.3f), lit(-11.8f, 0.2f, -9.f);
  for (int level : {3, 5, 0}) {
    GraphicsQuality::SetLevel(level);
    ImagePixels img;
    for (int i = 0; i < 3; ++i) img = DrawOnce(f, {});
    EXPECT_EQ(app_.LastFrameStats().world.shadowKept > 0, level == 3) << "level " << level;
    const glm::ivec2 a = PixelOf(f.camera, img, shaded), b = PixelOf(f.camera, img, lit);
    const int dark = At(img, a.x, a.y).g, bright = At(img, b.x, b.y).g;
    if (level == 0) {
      EXPECT_NEAR(dark, bright, 6) << "no shadows at the lowest level";
    } else {
      EXPECT_LT(dark + 25, bright) << "the standing tower casts its shadow, level " << level;
    }
  }
}

TEST_F(DesktopAppTest, KeptShadowCasterThatGoesIsGoneFromTheMap) {
  RenderFrame f = Town(0.f, -8.f);
  for (int i = 0; i < 3; ++i) DrawOnce(f, {});
  ASSERT_GT(app_.LastFrameStats().world.shadowKept, 15);
  f.meshes.erase(f.meshes.begin() + 6);  // a tower in the middle of the view is pulled down
  const ImagePixels after = DrawOnce(f, {});
  const ImagePixels fresh = DrawnAfresh(f);
  ASSERT_EQ(fresh.rgba.size(), after.rgba.size());
  EXPECT_EQ(Differing(after, fresh), 0);
}

// A slab lying on the ground is drawn after what stands on it, even when its middle is nearer:
// the pixels of it the box covers are never written, so every pixel is written once.
TEST_F(DesktopAppTest, SlabsOnTheGroundAreDrawnAfterWhatStandsOnThem) {
  RenderFrame f;
  f.camera = StreetCamera();
  f.meshes.push_back(Box({0.f, 0.1f, 0.f}, {30.f, 0.2f, 60.f}, {0.5f, 0.5f, 0.5f, 1.f}));  // the pavement
  f.meshes.push_back(Box({0.f, 2.2f, 10.f}, {4.f, 4.f, 4.f}, {0.9f, 0.3f, 0.2f, 1.f}));   // a kiosk on it
  app_.WorkCounter().SetEnabled(true);
  GraphicsQuality::SetLevel(0);  // a 640 x 360 picture
  for (int i = 0; i < 6; ++i) DrawOnce(f, {});
  const GpuWorkCounter& work = app_.WorkCounter();
  ASSERT_GE(work.FramesCounted(), 2);
  EXPECT_DOUBLE_EQ(work.PerFrame(GpuWorkCounter::kSolid) + work.PerFrame(GpuWorkCounter::kBackdrop), 640.0 * 360.0);
}

// Under a full-screen opaque panel (the splash's title card) the world is not drawn at all; under
// a see-through one it is, and shows through.
TEST_F(DesktopAppTest, TheWorldIsNotDrawnUnderAFullScreenOpaquePanel) {
  const RenderFrame frame = ThreeBoxes();
  UiDrawList card;
  card.AddRect(DesignRect::Frame(), kPanelColour);
  card.AddText({0.f, 300.f, 1280.f, 100.f}, "SHIFTFORM", 48.f, {0.05f, 0.05f, 0.1f, 1.f}, TextAlign::MiddleCenter);
  const ImagePixels covered = DrawOnce(frame, card);
  EXPECT_EQ(app_.LastFrameStats().world.drawCalls, 0);
  EXPECT_EQ(app_.LastFrameStats().world.instances, 0);
  for (int y = 0; y < 720; y += 60)
    for (int x = 0; x < 1280; x += 80) {
      if (y >= 300 && y < 400) continue;  // the title
      EXPECT_TRUE(Near(At(covered, x, y), {242, 179, 26}, 2)) << "at " << x << "," << y;
    }

  UiDrawList glass;
  glass.AddRect(DesignRect::Frame(), {kPanelColour.x, kPanelColour.y, kPanelColour.z, 0.5f});
  const ImagePixels through = DrawOnce(frame, glass);
  EXPECT_GT(app_.LastFrameStats().world.drawCalls, 0);
  EXPECT_GT(app_.LastFrameStats().world.instances, 0);
  const glm::ivec2 red = PixelOf(frame.camera, through, {-4.f, 1.f, 3.f});
  EXPECT_GT(At(through, red.x, red.y).r, At(covered, red.x, red.y).r - 60) << "the red box shows through";
  EXPECT_FALSE(Near(At(through, red.x, red.y), {242, 179, 26}, 10));
}

// Only what the world's picture leaves uncovered is cleared: after a frame whose world filled the
// window, a camera drawing into part of it, or no camera at all, leaves black where last frame's
// picture was, at the scaled (3) and the window-sized (4) level.
TEST_F(DesktopAppTest, WhatTheWorldDoesNotCoverIsBlackAfterAFrameItFilled) {
  RenderFrame half = ThreeBoxes();
  half.camera.rect = {0.5f, 0.f, 0.5f, 1.f};  // the right half
  half.minimap.enabled = false;  // its frame and markers are the UI's
  RenderFrame none = half;
  none.drawWorld = false;
  struct Case {
    const char* name;
    const RenderFrame* frame;
    int blackUpTo;  // columns left of this are black
  };
  for (int level : {3, 4}) {
    GraphicsQuality::SetLevel(level);
    for (const Case& c : {Case{"half", &half, 640}, Case{"no camera", &none, 1280}}) {
      SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
      const ImagePixels full = DrawOnce(ThreeBoxes(), {});
      const Rgb filled = At(full, 320, 200);
      ASSERT_GT(filled.r + filled.g + filled.b, 60) << "the world filled the window first";
      const ImagePixels img = DrawOnce(*c.frame, {});
      for (int y = 0; y < 720; y += 45)
        for (int x = 0; x < c.blackUpTo; x += 40) EXPECT_TRUE(Near(At(img, x, y), {0, 0, 0}, 0)) << "at " << x << "," << y;
      if (c.blackUpTo < 1280) {
        const Rgb right = At(img, 960, 200);
        EXPECT_GT(right.r + right.g + right.b, 60) << "the camera still draws its part";
      }
    }
  }
}

// The ground and the sky are drawn after the solid meshes, only where nothing covers them: a
// plane lying exactly on the ground still shows over it, a solid box in front of the sky keeps
// its colour, and a see-through box blends over the sky instead of being painted over.
TEST_F(DesktopAppTest, GroundAndSkyFillOnlyWhatTheMeshesLeaveOpen) {
  RenderFrame f;
  f.camera = StreetCamera();
  f.fog.enabled = false;
  f.light.direction = glm::normalize(glm::vec3(0.f, -0.5f, -1.f));  // towards the camera: lit fronts
  MeshInstance road;
  road.primitive = Primitive::Plane;
  road.world = glm::translate(glm::mat4(1.f), {0.f, f.ground.height, 2.f});  // flush with the ground
  road.colour = {0.9f, 0.2f, 0.8f, 1.f};
  f.meshes.push_back(road);
  f.meshes.push_back(Box({-3.f, 9.f, 20.f}, {3.f, 3.f, 3.f}, {0.1f, 0.9f, 0.1f, 1.f}));
  f.meshes.push_back(Box({3.f, 9.f, 20.f}, {3.f, 3.f, 3.f}, {0.9f, 0.1f, 0.1f, 0.5f}));
  RenderFrame skyOnly = f;
  skyOnly.meshes.clear();
  skyOnly.ground.enabled = false;

  for (int level : {0, 3}) {
    GraphicsQuality::SetLevel(level);
    const ImagePixels img = DrawOnce(f, {});
    const ImagePixels sky = DrawOnce(skyOnly, {});
    const glm::ivec2 onRoad = PixelOf(f.camera, img, {0.5f, f.ground.height, 2.f});
    const Rgb r = At(img, onRoad.x, onRoad.y);
    EXPECT_GT(r.r, r.g + 60) << "level " << level << ": the plane on the ground is hidden by the ground";
    EXPECT_GT(r.b, r.g + 60) << "level " << level;
    const glm::ivec2 solid = PixelOf(f.camera, img, {-3.f, 9.f, 18.5f});
    const Rgb s = At(img, solid.x, solid.y);
    EXPECT_GT(s.g, s.r + 60) << "level " << level << ": the sky painted over a solid box";
    const glm::ivec2 glass = PixelOf(f.camera, img, {3.f, 9.f, 18.5f});
    const Rgb g = At(img, glass.x, glass.y);
    const Rgb behind = At(sky, glass.x, glass.y);
    EXPECT_GT(behind.b, behind.r + 40) << "level " << level << ": expected sky behind the see-through box";
    EXPECT_LT(g.g + 40, behind.g) << "level " << level << ": the see-through box does not show over the sky";
    EXPECT_GT(g.g, 60) << "level " << level << ": no sky shows through the see-through box";
  }
}

TEST_F(DesktopAppTest, ThousandsOfMeshesTakeAFewDrawCalls) {
  // 2,000 boxes of many colours and a few of every other shape, over a 45 x 45 block grid.
  RenderFrame f;
  f.camera.position = {0.f, 30.f, -20.f};
  f.camera.rotation = glm::angleAxis(glm::radians(35.f), glm::vec3(1.f, 0.f, 0.f));
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>(i % 45 - 22) * 3.f, z = static_cast<float>(i / 45) * 3.f;
    f.meshes.push_back(Box({x, 1.f, z}, {1.5f, 1.f + (i % 7) * 0.5f, 1.5f},
                           {(i % 5) / 4.f, (i % 3) / 2.f, (i % 11) / 10.f, 1.f}));
  }
  for (Primitive p : {Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule, Primitive::Plane}) {
    for (int i = 0; i < 20; ++i) {
      MeshInstance m;
      m.primitive = p;
      m.world = glm::translate(glm::mat4(1.f), {static_cast<float>(i) * 2.f - 20.f, 4.f, 5.f});
      m.colour = {0.5f, 0.5f, 0.5f, i % 2 ? 1.f : 0.5f};
      f.meshes.push_back(m);
    }
  }
  UiDrawList ui = PanelWithTitle();
  GraphicsQuality::SetLevel(4);  // with shadows
  DrawOnce(f, ui);
  const DesktopApp::FrameStats& stats = app_.LastFrameStats();
  EXPECT_GT(stats.world.instances, 1000);
  EXPECT_GT(stats.world.shadowCasters, 0);
  EXPECT_LT(stats.DrawCalls(), 50);
}

// A round shape a few pixels across is drawn from a coarser mesh, one filling part of the view in
// full; a box is the same mesh at any distance.
TEST_F(DesktopAppTest, RoundShapesFarAwayAreDrawnWithFewerTriangles) {
  for (Primitive p : {Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Box}) {
    SCOPED_TRACE(static_cast<int>(p));
    const int full = static_cast<int>(PrimitiveMesh::Build(p).indices.size() / 3);
    int drawn[2] = {0, 0};
    for (int far = 0; far < 2; ++far) {
      RenderFrame f;
      f.camera = StreetCamera();
      MeshInstance m;
      m.primitive = p;
      m.world = glm::translate(glm::mat4(1.f), {0.f, 1.f, far ? 200.f : 0.f});  // 12 m or 212 m ahead
      m.colour = {0.8f, 0.3f, 0.2f, 1.f};
      f.meshes.push_back(m);
      DrawOnce(f, {});
      ASSERT_EQ(app_.LastFrameStats().world.instances, 1);
      drawn[far] = app_.LastFrameStats().world.triangles;
    }
    EXPECT_EQ(drawn[0], full) << "near: in full";
    if (p == Primitive::Box) EXPECT_EQ(drawn[1], full);
    else EXPECT_LT(drawn[1], full) << "far: coarser";
    EXPECT_GT(drawn[1], 0);
  }
}

// SDL mouse events on the window reach the UI at the right place, also with letterbox bars.
TEST_F(DesktopAppTest, MouseEventsPressButtonsAndDragSliders) {
  Input::Reset();
  World world;
  GameObject* canvas = UiFactory::CreateCanvas(world, "Canvas");
  Button* play = UiFactory::CreateButton(canvas, "Play", {500.f, 300.f, 200.f, 80.f}, "Play");
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });
  Slider* volume = UiFactory::CreateSlider(canvas, "Volume", {100.f, 600.f, 400.f, 20.f}, 0.f, 1.f, 0.f);
  ASSERT_TRUE(ResizeTo(960, 720));  // design scale 0.75, bars of 90 px above and below

  const Uint32 id = SDL_GetWindowID(app_.GetWindow().Handle());
  auto frame = [&] {
    app_.PollEvents();
    UiSystem::Of(world).ProcessPointer(app_.Input().ToPointer());
    world.Step(1.f / 60.f);
    UiDrawList ui;
    UiSystem::Of(world).BuildDrawList(ui);
    app_.Draw(RenderFrame{}, ui);
    app_.Present();
  };
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
    frame();
  };
  frame();
  // The button's centre, design (600, 340), is window (450, 90 + 255).
  mouse(SDL_MOUSEBUTTONDOWN, 450, 345);
  mouse(SDL_MOUSEBUTTONUP, 450, 345);
  EXPECT_EQ(clicks, 1);
  // Where the button would be without the bars: design (600, 460), empty.
  mouse(SDL_MOUSEBUTTONDOWN, 450, 345 + 90);
  mouse(SDL_MOUSEBUTTONUP, 450, 345 + 90);
  EXPECT_EQ(clicks, 1);
  // Press the slider a quarter along, drag to three quarters.
  const int sliderY = 90 + static_cast<int>(610 * 0.75f);
  mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(200 * 0.75f), sliderY);
  EXPECT_NEAR(volume->value(), 0.25f, 0.01f);
  mouse(SDL_MOUSEMOTION, static_cast<int>(400 * 0.75f), sliderY);
  mouse(SDL_MOUSEBUTTONUP, static_cast<int>(400 * 0.75f), sliderY);
  EXPECT_NEAR(volume->value(), 0.75f, 0.01f);
  Input::Reset();
}

TEST_F(DesktopAppTest, F11TogglesFullScreen) {
  ASSERT_FALSE(app_.GetWindow().IsFullscreen());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  e.key.windowID = SDL_GetWindowID(app_.GetWindow().Handle());
  SDL_PushEvent(&e);
  app_.PollEvents();
  EXPECT_TRUE(app_.GetWindow().IsFullscreen());
  EXPECT_TRUE(app_.Input().keys.Down("f11"));
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  e.type = SDL_KEYDOWN;
  SDL_PushEvent(&e);
  app_.PollEvents();
  EXPECT_FALSE(app_.GetWindow().IsFullscreen());
}

TEST_F(DesktopAppTest, F3ShowsTheFrameOverlayBesideTheHudsStatusCardNotOverIt) {
  // Where the gameplay HUD puts its status card and, on it, the health bar (design pixels).
  const DesignRect card{20.f, 18.f, 340.f, 122.f};
  UiDrawList hud;
  hud.AddRect(card, {0.05f, 0.07f, 0.11f, 1.f}, 14.f);
  hud.AddRect({84.f, 32.f, 258.f, 22.f}, {0.3f, 0.85f, 0.35f, 1.f});
  const ImagePixels plain = DrawOnce(RenderFrame{}, hud);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F3;
  e.key.windowID = SDL_GetWindowID(app_.GetWindow().Handle());
  SDL_PushEvent(&e);
  const ImagePixels withOverlay = DrawOnce(RenderFrame{}, hud);
  ASSERT_EQ(plain.width, withOverlay.width);
  ASSERT_EQ(plain.height, withOverlay.height);

  int changed = 0, changedOnCard = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      if (plain.At(x, y) == withOverlay.At(x, y)) continue;
      ++changed;
      changedOnCard += x >= card.x && x < card.Right() && y >= card.y && y < card.Bottom();
    }
  EXPECT_GT(changed, 500) << "F3 shows the overlay";
  EXPECT_EQ(changedOnCard, 0) << "the overlay covers the status card";
}

}  // namespace
}  // namespace sf::desktop
