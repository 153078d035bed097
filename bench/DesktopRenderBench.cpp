// Frames per second of the desktop renderer on a city-sized scene (2,000 boxes with shadows and
// a UI panel). Needs an X display; under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 it measures Mesa's
// software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/desktop/DesktopApp.h"
#include "platform/core/Debug.h"
#include "platform/render/GraphicsQuality.h"

namespace {

sf::RenderFrame City() {
  sf::RenderFrame f;
  f.camera.position = {0.f, 12.f, -25.f};
  f.camera.rotation = glm::angleAxis(glm::radians(18.f), glm::vec3(1.f, 0.f, 0.f));
  for (int i = 0; i < 2000; ++i) {
    sf::MeshInstance m;
    const float x = static_cast<float>(i % 45 - 22) * 6.f, z = static_cast<float>(i / 45) * 6.f;
    const float h = 2.f + static_cast<float>(i % 9) * 2.f;
    m.world = glm::scale(glm::translate(glm::mat4(1.f), {x, h * 0.5f, z}), {3.f, h, 3.f});
    m.colour = {0.45f + (i % 5) * 0.1f, 0.45f + (i % 3) * 0.1f, 0.5f, 1.f};
    f.meshes.push_back(m);
  }
  return f;
}

void BM_DrawCityFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no X display; run under Xvfb (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer)");
    return;
  }
  sf::Debug::SetEcho(false);
  sf::desktop::DesktopApp app;
  sf::desktop::DesktopOptions options;
  options.vsync = false;
  if (!app.Open(options)) {
    state.SkipWithError("cannot open a window");
    return;
  }
  sf::GraphicsQuality::SetLevel(static_cast<int>(state.range(0)));
  const sf::RenderFrame frame = City();
  sf::UiDrawList ui;
  ui.AddRect({40.f, 40.f, 320.f, 90.f}, {0.95f, 0.7f, 0.1f, 1.f});
  ui.AddText({40.f, 40.f, 320.f, 90.f}, "SHIFTFORM", 48.f, {0.f, 0.f, 0.f, 1.f}, sf::TextAlign::MiddleCenter);
  // The first frames compile shaders and fill buffers; keep them out of the timing.
  for (int i = 0; i < 5; ++i) {
    app.PollEvents();
    app.Draw(frame, ui);
    app.Present();
  }
  for (auto _ : state) {
    app.PollEvents();
    app.Draw(frame, ui);
    app.Present();
  }
  state.counters["draw_calls"] = app.LastFrameStats().DrawCalls();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  sf::GraphicsQuality::SetLevel(3);
}
BENCHMARK(BM_DrawCityFrame)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
