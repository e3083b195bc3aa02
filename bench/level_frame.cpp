// The busiest level drawn as a player sees it: GamePlay at 1280x720 on the offscreen context
// (Mesa's software rasteriser when there is no GPU), the game's own driver at the wheel, the
// minimap on. Each frame is the engine step (update, physics, building and submitting the
// frame) and then a wait for the rasteriser to finish, as the window loop paces itself.
// Reported beside their goals: frames per second, the CPU's share and the rasteriser's share
// of a frame, draw calls and GL calls per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app_hooks.h"
#include "app/audio_setup.h"
#include "app/game_app.h"
#include "levelplay/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/sprite.h"
#include "player/auto_pilot.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFpsGoal = 60.0;
constexpr double kDrawCallGoal = 80.0;
constexpr double kGlCallGoal = 400.0;

struct Level {
  std::unique_ptr<kb::Engine> engine;
  std::unique_ptr<kb::Window> window;
  std::unique_ptr<kb::Renderer> renderer;
};

std::unique_ptr<Level> openLevel(int level, kb::QualityLevel quality, std::string& error) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto out = std::make_unique<Level>();
  out->engine = std::make_unique<kb::Engine>();
  kb::Engine& engine = *out->engine;
  engine.log().setEcho(false);
  engine.service<kb::AssetDirectory>().root = kb::assetDirectory();
  kb::useSceneDirectory(engine, kb::assetDirectory() / "scenes");
  const auto data = std::filesystem::temp_directory_path() / "kerbside-bench-level";
  std::filesystem::remove_all(data);
  engine.service<kb::SettingsService>().store =
      std::shared_ptr<kb::Settings>(kb::SettingsStore::open(data, [](const std::string&) {}));
  kb::installAudio(engine, false);
  engine.service<kb::RenderSystem>();
  kb::connectOverlay(engine);
  kb::connectGameInput(engine);
  kb::settingsOf(engine).setInt(kb::keys::LevelNumber, level);
  if (!engine.loadSceneNow("GamePlay")) {
    error = "GamePlay does not load";
    return nullptr;
  }
  engine.createObject("AutoPilot").addComponent<kb::AutoPilot>();
  try {
    kb::WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    options.resizable = false;
    out->window = std::make_unique<kb::Window>(options);
    out->renderer =
        std::make_unique<kb::Renderer>(kb::FontPaths::inAssets(kb::assetDirectory().string()));
    kb::RenderQuality q = kb::RenderQuality::preset(quality);
    // Optional overrides, to see what each part costs.
    if (const char* v = std::getenv("KB_BENCH_SCALE")) q.renderScale = std::stof(v);
    if (const char* v = std::getenv("KB_BENCH_SHADOW")) q.shadowMapSize = std::stoi(v);
    out->renderer->setQuality(q);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  auto& rs = engine.service<kb::RenderSystem>();
  rs.attachRenderer(out->renderer.get(), kb::assetDirectory());
  rs.setFramebufferSize(out->window->drawableSize());
  return out;
}

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto quality = static_cast<kb::QualityLevel>(state.range(1));
  std::string error;
  auto run = openLevel(level, quality, error);
  if (!run) return state.SkipWithError(error.c_str());
  kb::Engine& engine = *run->engine;
  // Walk to the car and start driving: the frames measured are the drive.
  for (int i = 0; i < 60 * 7; ++i) {
    engine.step(1.0f / 60.0f);
    glFinish();
  }
  GLuint query = 0;
  glGenQueries(1, &query);
  double cpu = 0, wait = 0, gpu = 0;
  double draws = 0, glCalls = 0, meshes = 0, culled = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    glBeginQuery(GL_TIME_ELAPSED, query);
    engine.step(1.0f / 60.0f);
    glEndQuery(GL_TIME_ELAPSED);
    const auto t1 = Clock::now();
    glFinish();
    const auto t2 = Clock::now();
    GLuint64 ns = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &ns);
    cpu += std::chrono::duration<double, std::milli>(t1 - t0).count();
    wait += std::chrono::duration<double, std::milli>(t2 - t1).count();
    gpu += static_cast<double>(ns) / 1e6;
    const kb::RenderStats& s = run->renderer->lastStats();
    draws += s.sceneDrawCalls + s.overlayBatches;
    glCalls += s.sceneGlCalls + s.overlayBatches * 4;
    meshes += s.meshesDrawn;
    culled += s.culled;
    ++frames;
  }
  glDeleteQueries(1, &query);
  const double n = static_cast<double>(std::max(frames, 1L));
  const double frameMs = (cpu + wait) / n;
  const double fps = 1000.0 / frameMs;
  state.counters["fps"] = fps;
  state.counters["cpu_ms"] = cpu / n;
  state.counters["raster_wait_ms"] = wait / n;
  state.counters["gpu_query_ms"] = gpu / n;
  state.counters["draw_calls"] = draws / n;
  state.counters["gl_calls"] = glCalls / n;
  state.counters["meshes"] = meshes / n;
  state.counters["culled"] = culled / n;
  char label[256];
  std::snprintf(label, sizeof label,
                "%s q=%s: %.1f fps (goal >= %.0f) | cpu %.2f ms, raster wait %.2f ms, gpu query "
                "%.2f ms | draw calls %.0f (goal <= %.0f) | gl calls %.0f (goal <= %.0f)",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), kb::qualityName(quality),
                fps, kFpsGoal, cpu / n, wait / n, gpu / n, draws / n, kDrawCallGoal, glCalls / n,
                kGlCallGoal);
  state.SetLabel(label);
  engine.service<kb::RenderSystem>().attachRenderer(nullptr, {});
}
// Level 9 has the most pedestrians and the longest drive with a turn; each quality preset.
BENCHMARK(BM_LevelFrame)
    ->Args({9, static_cast<int>(kb::QualityLevel::Low)})
    ->Args({9, static_cast<int>(kb::QualityLevel::Medium)})
    ->Args({9, static_cast<int>(kb::QualityLevel::High)})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
