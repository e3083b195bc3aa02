// Frame time of the ViewDemo scene at 1280x720: the engine step with the RenderSystem building
// the frame, alone (headless) and with the OpenGL renderer drawing it (offscreen, Mesa's
// software rasteriser when there is no GPU). glFinish makes the drawing count in full.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "app/game_app.h"
#include "app/systems.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/scenefile/scene_file.h"

namespace {

std::unique_ptr<kb::Engine> viewDemo() {
  auto engine = std::make_unique<kb::Engine>();
  engine->log().setEcho(false);
  kb::installSystems(*engine, kb::SystemsSetup{kb::assetDirectory()});
  kb::useSceneDirectory(*engine, kb::assetDirectory() / "scenes");
  engine->service<kb::RenderSystem>();
  if (!engine->loadSceneNow("ViewDemo")) return nullptr;
  return engine;
}

void BM_ViewDemoHeadless(benchmark::State& state) {
  auto engine = viewDemo();
  if (!engine) return state.SkipWithError("ViewDemo does not load");
  for (auto _ : state) engine->step(1.0f / 60.0f);
  state.counters["draws"] =
      static_cast<double>(engine->service<kb::RenderSystem>().lastFrame().draws.size());
}
BENCHMARK(BM_ViewDemoHeadless)->Unit(benchmark::kMicrosecond);

void BM_ViewDemoDrawn(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto engine = viewDemo();
  if (!engine) return state.SkipWithError("ViewDemo does not load");
  std::unique_ptr<kb::Window> window;
  std::unique_ptr<kb::Renderer> renderer;
  try {
    kb::WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    window = std::make_unique<kb::Window>(options);
    renderer =
        std::make_unique<kb::Renderer>(kb::FontPaths::inAssets(kb::assetDirectory().string()));
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  auto& rs = engine->service<kb::RenderSystem>();
  rs.attachRenderer(renderer.get(), kb::assetDirectory());
  rs.setFramebufferSize(window->drawableSize());
  engine->step(1.0f / 60.0f);  // textures are made on first use
  for (auto _ : state) {
    engine->step(1.0f / 60.0f);
    glFinish();
  }
  state.counters["meshes"] = renderer->lastStats().meshesDrawn;
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  rs.attachRenderer(nullptr, {});
}
BENCHMARK(BM_ViewDemoDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
