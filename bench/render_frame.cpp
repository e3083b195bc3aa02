// Frame cost of a street-sized scene on the offscreen context: ~300 lit boxes, a ground
// plane, a minimap camera and 30 text runs at 1280x720. glFinish makes the GPU work count.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <glm/ext/matrix_transform.hpp>
#include <memory>
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"

namespace {

using namespace kb;

struct Scene {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  RenderFrame frame;
};

std::unique_ptr<Scene> makeScene(int boxes, int texts) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto scene = std::make_unique<Scene>();
  scene->window = std::make_unique<Window>(WindowOptions{
      .title = "bench", .width = 1280, .height = 720, .resizable = false, .vsync = false});
  scene->renderer = std::make_unique<Renderer>(FontPaths::inAssets(KERBSIDE_ASSET_DIR));
  Renderer& r = *scene->renderer;
  RenderFrame& f = scene->frame;

  RenderCamera main;
  main.position = {0, 12, -30};
  main.rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
  main.clearColour = {0.55f, 0.75f, 0.95f, 1};
  RenderCamera minimap;
  minimap.position = {0, 60, 0};
  minimap.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  minimap.projection = Projection::Orthographic;
  minimap.orthographicSize = 30;
  minimap.viewport = {0.75f, 0.7f, 0.23f, 0.28f};
  minimap.depth = 1;
  f.cameras = {main, minimap};
  f.lighting.directional.push_back({{0.4f, -1.0f, 0.6f}, glm::vec3(1.0f, 0.97f, 0.9f), 0.8f});

  MeshDraw ground;
  ground.mesh = r.primitive(Primitive::Plane);
  ground.model = glm::scale(glm::mat4(1.0f), glm::vec3(8, 1, 8));
  ground.colour = {0.35f, 0.6f, 0.3f, 1};
  f.draws.push_back(ground);
  for (int i = 0; i < boxes; ++i) {
    MeshDraw box;
    box.mesh = r.primitive(i % 7 == 0 ? Primitive::Cylinder : Primitive::Box);
    glm::vec3 at(static_cast<float>(i % 20) * 3.0f - 30.0f, 1.0f,
                 static_cast<float>(i / 20) * 3.0f - 20.0f);
    box.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(1.5f, 2.0f, 1.5f));
    box.colour = {0.3f + 0.05f * (i % 10), 0.4f, 0.9f - 0.05f * (i % 10), 1};
    f.draws.push_back(box);
  }
  for (int i = 0; i < texts; ++i) {
    OverlayText text;
    text.text = "Label " + std::to_string(i) + (i % 3 == 0 ? ": park in the marked bay" : "");
    text.rect = {20.0f + static_cast<float>(i % 3) * 420.0f,
                 20.0f + static_cast<float>(i / 3) * 40.0f, 400, 36};
    text.fontSize = 22;
    text.bold = i % 4 == 0;
    text.vAlign = VAlign::Middle;
    OverlayRect panel;
    panel.rect = text.rect;
    panel.colour = {0, 0, 0, 0.35f};
    f.overlay.push_back(panel);
    f.overlay.push_back(text);
  }
  return scene;
}

void BM_RenderFrame(benchmark::State& state) {
  std::unique_ptr<Scene> scene;
  try {
    scene = makeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  // One text run changes every frame, like a countdown, so the cache keeps missing once.
  auto* timer = scene->frame.overlay.size() > 1 ? std::get_if<OverlayText>(&scene->frame.overlay[1])
                                                : nullptr;
  int frame = 0;
  for (auto _ : state) {
    if (timer) timer->text = "Time " + std::to_string(frame++);
    scene->renderer->render(scene->frame, {1280, 720});
    glFinish();
  }
  state.counters["meshes"] = scene->renderer->lastStats().meshesDrawn;
  state.counters["overlayBatches"] = scene->renderer->lastStats().overlayBatches;
  if (const char* shot = std::getenv("KB_BENCH_SCREENSHOT")) {
    auto pixels = kb::readPixelsRGBA({1280, 720});
    kb::writePng(shot, 1280, 720, pixels);
  }
}
// Args: boxes, text runs. The full scene first, then each half alone.
BENCHMARK(BM_RenderFrame)
    ->Args({300, 30})
    ->Args({300, 0})
    ->Args({0, 30})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_MeasureText(benchmark::State& state) {
  FontLibrary fonts(FontPaths::inAssets(KERBSIDE_ASSET_DIR));
  for (auto _ : state) {
    benchmark::DoNotOptimize(fonts.measureText("Drive to the marked bay and park", 22, false, 200));
  }
}
BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
