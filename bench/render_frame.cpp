// The busiest level drawn as a player sees it: GamePlay at 1280x720 on the offscreen context
// (Mesa's software rasteriser when there is no GPU), the game's own driver at the wheel, the
// minimap on. Each frame is the engine step (update, physics, building and submitting the
// frame: on a software renderer this includes its vertex work, done as draws are made) and
// then the wait for the rasteriser to finish, as the window loop paces itself.
//
// Printed beside their goals, for the quality the game picks by default on this renderer and
// for each preset: frames per second (mean and median frame), the CPU's and the rasteriser's
// share of a frame, draw calls and GL calls per frame. The machine's load average is printed
// too: a software rasteriser shares the cores with everything else that runs.
//
// KB_BENCH_SCALE / KB_BENCH_SHADOW override the 3D view's scale and the shadow map's size.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/render_quality.h"
#include "platform/render/renderer.h"
#include "support/goals.h"
#include "support/level_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevel = 9;  // the most pedestrians and the longest drive with a turn
constexpr double kFpsGoal = 60.0;
// The 16.7 ms of a 60 Hz frame, split: the main thread's work (game, submission and the
// software renderer's vertex work) and the wait for its rasteriser threads.
constexpr double kCpuGoalMs = 10.0;
constexpr double kRasterGoalMs = 6.7;
constexpr double kDrawCallGoal = 80.0;
constexpr double kGlCallGoal = 400.0;

using kb::bench::fmt;

double loadAverage() {
  double load = 0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

bool softwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string::npos ||
         renderer.find("softpipe") != std::string::npos;
}

void BM_RenderFrame(benchmark::State& state) {
  // -1: the level the game picks on this renderer (low on a software rasteriser).
  const int preset = static_cast<int>(state.range(0));
  kb::LevelSession session({.level = kLevel, .autoplay = true, .rendered = true});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  kb::Renderer& renderer = *session.renderer();
  const bool soft = softwareRasteriser();
  const auto level = preset >= 0   ? static_cast<kb::QualityLevel>(preset)
                     : soft        ? kb::QualityLevel::Low
                                   : kb::QualityLevel::Medium;
  kb::RenderQuality q = kb::RenderQuality::preset(level);
  if (const char* v = std::getenv("KB_BENCH_SCALE")) q.renderScale = std::stof(v);
  if (const char* v = std::getenv("KB_BENCH_SHADOW")) q.shadowMapSize = std::stoi(v);
  renderer.setQuality(q);
  // Walk to the car and start driving: the frames measured are the drive.
  while (session.frames() < 60 * 7) session.frame();

  GLuint query = 0;
  glGenQueries(1, &query);
  double cpu = 0, wait = 0, gpu = 0, draws = 0, glCalls = 0, merged = 0, meshes = 0;
  std::vector<double> frameMs;
  frameMs.reserve(4096);
  const double load0 = loadAverage();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    glBeginQuery(GL_TIME_ELAPSED, query);
    session.engine().step(1.0f / 60.0f);
    glEndQuery(GL_TIME_ELAPSED);
    const auto t1 = Clock::now();
    glFinish();
    const auto t2 = Clock::now();
    GLuint64 ns = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &ns);
    const double c = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double w = std::chrono::duration<double, std::milli>(t2 - t1).count();
    cpu += c;
    wait += w;
    frameMs.push_back(c + w);
    gpu += static_cast<double>(ns) / 1e6;
    const kb::RenderStats& s = renderer.lastStats();
    draws += s.sceneDrawCalls + s.overlayBatches;
    glCalls += s.sceneGlCalls + s.overlayBatches * 4;
    merged += s.mergedObjects;
    meshes += s.meshesDrawn;
  }
  glDeleteQueries(1, &query);
  const double load = (load0 + loadAverage()) * 0.5;
  const double n = static_cast<double>(std::max<std::size_t>(frameMs.size(), 1));
  std::sort(frameMs.begin(), frameMs.end());
  const double medianMs = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
  const double fps = 1000.0 / ((cpu + wait) / n);
  const double medianFps = medianMs > 0 ? 1000.0 / medianMs : 0;
  state.counters["fps"] = fps;
  state.counters["cpu_ms"] = cpu / n;
  state.counters["raster_wait_ms"] = wait / n;
  state.counters["gpu_query_ms"] = gpu / n;
  state.counters["draw_calls"] = draws / n;
  state.counters["gl_calls"] = glCalls / n;
  state.counters["merged"] = merged / n;
  state.counters["meshes"] = meshes / n;

  const std::string at = std::string(", q=") + kb::qualityName(level) +
                         (preset < 0 ? " (default here)" : "");
  kb::bench::report("level 9 frames per second, mean" + at, fmt("%.1f", fps), ">= 60",
                    fps >= kFpsGoal);
  kb::bench::report("level 9 frames per second, median frame" + at, fmt("%.1f", medianFps),
                    ">= 60", medianFps >= kFpsGoal);
  kb::bench::report("  CPU: engine step and GL submission" + at, fmt("%.2f ms", cpu / n),
                    fmt("<= %.1f ms", kCpuGoalMs), cpu / n <= kCpuGoalMs);
  kb::bench::report("  rasteriser: wait after submission" + at, fmt("%.2f ms", wait / n),
                    fmt("<= %.1f ms", kRasterGoalMs), wait / n <= kRasterGoalMs);
  kb::bench::report("  GPU time query (submission to finish)" + at, fmt("%.2f ms", gpu / n),
                    fmt("<= %.1f ms", kCpuGoalMs + kRasterGoalMs),
                    gpu / n <= kCpuGoalMs + kRasterGoalMs);
  kb::bench::report("  draw calls per frame" + at, fmt("%.0f", draws / n),
                    fmt("<= %.0f", kDrawCallGoal), draws / n <= kDrawCallGoal);
  kb::bench::report("  GL calls per frame" + at, fmt("%.0f", glCalls / n),
                    fmt("<= %.0f", kGlCallGoal), glCalls / n <= kGlCallGoal);
  kb::bench::report("  objects drawn (merged still geometry)" + at,
                    fmt("%.0f", meshes / n) + " (" + fmt("%.0f", merged / n) + ")", "-", true);
  kb::bench::report("  machine load average during the run" + at, fmt("%.1f", load), "-", true);
}
BENCHMARK(BM_RenderFrame)
    ->Arg(-1)
    ->Arg(static_cast<int>(kb::QualityLevel::Medium))
    ->Arg(static_cast<int>(kb::QualityLevel::High))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);  // ten seconds of driving; one run, so each figure is reported once

}  // namespace

int main(int argc, char** argv) {
  return kb::bench::runAndReport(argc, argv);
}
