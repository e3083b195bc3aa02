// The busiest level drawn as a player sees it: GamePlay at 1280x720 (Mesa's software
// rasteriser when there is no GPU), the game's own driver at the wheel, the minimap on. Each
// frame is what the window loop does: the engine step (update, physics, building and
// submitting the frame; on a software renderer this includes its vertex work) and the swap,
// which waits for the frame before it to be finished. Frames are not paced: the figures are
// what the machine can do.
//
// Runs: the default quality on this renderer with the automatic render scale (the scale it
// settled on is printed), high with the automatic scale, and each preset at a fixed full
// scale. Printed beside their goals: frames per second (mean and median frame), the main
// thread's share and the swap's wait, the process's CPU per frame (every thread, the
// rasteriser's included), draw calls and GL calls per frame, and the rasteriser's thread
// count (LP_NUM_THREADS; the game sets it to the processors it may use when it is not set).
// The main thread's figure is split into its own work and the rest, its waits for the
// rasteriser's threads.
// The machine's load average is printed too: a software rasteriser shares the cores with
// everything else that runs.
//
// Overrides, to measure a quality's parts one by one: KB_BENCH_SHADOW (the shadow map's size),
// KB_BENCH_TAPS (its filtered samples), KB_BENCH_SHINT (frames between its redraws),
// KB_BENCH_SHDIST (metres it covers), KB_BENCH_EDGE (0 or 1: the edge filter), KB_BENCH_MINI
// (frames between the minimap's redraws), KB_BENCH_DRAW and KB_BENCH_SMALL (the draw distance and
// the small objects' distance). KB_BENCH_KEEP_SHADOWS: the automatic scale never sheds shadows.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/allocator_setup.h"
#include "platform/render/dynamic_resolution.h"
#include "platform/render/gl_program.h"
#include "platform/render/rasteriser_threads.h"
#include "platform/render/render_quality.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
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
constexpr int kAuto = 1;  // the second argument: the automatic render scale

using kb::bench::fmt;

double loadAverage() {
  double load = 0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

// Kilobytes of a field of /proc/self/status ("VmHWM": the peak resident set, "VmRSS": now).
double statusMiB(const char* field) {
  double kb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
    std::fclose(f);
  }
  return kb / 1024.0;
}

// Peak memory of the busiest level, each figure the peak of a fresh process (this program run
// again with KB_MEMORY_FIGURE naming the figure), so none carries what another left in the heap:
// drawn at full scale with its music playing through the real mixer (SDL's dummy driver), the
// same with no sound device (the music keeps time unrendered), the same drive headless, and the
// driver's floor: a window with one shader drawing a triangle, which every GL program on this
// driver pays. The game's share is the drawn peak less the floor.
constexpr const char* kMemoryFigure = "KB_MEMORY_FIGURE";

struct MemoryFigure {
  double peakMiB = -1;
  int programs = 0;
};

// In the child: runs the figure named and prints its peak on a line of its own.
int measureMemoryFigure(const std::string& which) {
  int programs = 0;
  if (which == "floor") {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kb::WindowOptions w;
    w.vsync = false;
    w.hidden = true;
    kb::Window window(w);
    kb::GlProgram program(
        "void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);"
        " gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }",
        "out vec4 c; uniform vec4 k; void main() { c = k * gl_FragCoord.x; }");
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    program.use();
    for (int i = 0; i < 60; ++i) {
      glClear(GL_COLOR_BUFFER_BIT);
      glUniform4f(program.uniform("k"), 0.001f, 0.0f, 0.0f, 1.0f);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      window.swap();
    }
    glDeleteVertexArrays(1, &vertexArray);
    programs = 1;
  } else {
    const bool drawn = which != "headless";
    if (drawn) kb::chooseRasteriserThreads();
    kb::LevelSession session(
        {.level = kLevel, .autoplay = true, .rendered = drawn, .sound = which == "drawn"});
    if (!session.error().empty()) {
      std::fprintf(stderr, "%s\n", session.error().c_str());
      return 1;
    }
    if (drawn) session.renderer()->setRenderScale(1.0f);
    while (session.frames() < 60 * 17) session.frame();
    if (drawn) programs = session.renderer()->programCount();
  }
  std::printf("\nKB_MEMORY %.1f %d\n", statusMiB("VmHWM"), programs);
  return 0;
}

// In the parent: runs a child for the figure and reads its line.
MemoryFigure memoryFigure(const char* which) {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  const std::string command = std::string(kMemoryFigure) + "=" + which + " '" + self + "'";
  MemoryFigure figure;
  if (std::FILE* child = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, child))
      if (std::strncmp(line, "KB_MEMORY ", 10) == 0)
        std::sscanf(line + 10, "%lf %d", &figure.peakMiB, &figure.programs);
    pclose(child);
  }
  return figure;
}

void BM_RenderMemory(benchmark::State& state) {
  MemoryFigure drawn, silent, headless, floor;
  for (auto _ : state) {
    drawn = memoryFigure("drawn");
    silent = memoryFigure("silent");
    headless = memoryFigure("headless");
    floor = memoryFigure("floor");
  }
  if (drawn.peakMiB < 0 || silent.peakMiB < 0 || headless.peakMiB < 0 || floor.peakMiB < 0)
    return state.SkipWithError("a memory figure's process did not report");
  state.counters["peak_rss_mib"] = drawn.peakMiB;
  kb::bench::report("level 9 peak resident memory, drawn, music playing",
                    fmt("%.0f MiB", drawn.peakMiB), "<= 120 MiB", drawn.peakMiB <= 120.0);
  kb::bench::report("  driver floor: window + one shader (this program)",
                    fmt("%.0f MiB", floor.peakMiB), "-", true);
  kb::bench::report("  the game's share (drawn less the floor)",
                    fmt("%.0f MiB", drawn.peakMiB - floor.peakMiB), "-", true);
  kb::bench::report("  GL programs built (each ~1 MiB of driver heap)", fmt("%.0f", drawn.programs),
                    "-", true);
  kb::bench::report("  drawn, no sound device (music unrendered)", fmt("%.0f MiB", silent.peakMiB),
                    "-", true);
  kb::bench::report("  the same drive headless", fmt("%.0f MiB", headless.peakMiB), "-", true);
}
BENCHMARK(BM_RenderMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RenderFrame(benchmark::State& state) {
  // -1: the level the game picks on this renderer (low on a software rasteriser).
  const int preset = static_cast<int>(state.range(0));
  const bool automatic = state.range(1) == kAuto;
  const int threads = kb::chooseRasteriserThreads();  // as the game's window does
  kb::LevelSession session({.level = kLevel, .autoplay = true, .rendered = true});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  kb::Renderer& renderer = *session.renderer();
  kb::Window& window = *session.window();
  const bool soft = renderer.preset(kb::QualityLevel::High).msaaSamples == 0;
  const auto level = preset >= 0 ? static_cast<kb::QualityLevel>(preset)
                     : soft      ? kb::QualityLevel::Low
                                 : kb::QualityLevel::Medium;
  kb::RenderQuality q = renderer.preset(level);
  if (const char* v = std::getenv("KB_BENCH_SHADOW")) q.shadowMapSize = std::stoi(v);
  if (const char* v = std::getenv("KB_BENCH_MINI")) q.minimapInterval = std::stoi(v);
  if (const char* v = std::getenv("KB_BENCH_TAPS")) q.shadowTaps = std::stoi(v);
  if (const char* v = std::getenv("KB_BENCH_EDGE")) q.edgeFilter = std::stoi(v) != 0;
  if (const char* v = std::getenv("KB_BENCH_SHINT")) q.shadowInterval = std::stoi(v);
  if (const char* v = std::getenv("KB_BENCH_SHDIST")) q.shadowDistance = std::stof(v);
  if (const char* v = std::getenv("KB_BENCH_DRAW")) q.drawDistance = std::stof(v);
  if (const char* v = std::getenv("KB_BENCH_SMALL")) q.smallObjectDistance = std::stof(v);
  renderer.setQuality(q);
  kb::DynamicResolution dynamic(1.0f);
  const bool keepShadows = std::getenv("KB_BENCH_KEEP_SHADOWS") != nullptr;
  renderer.setRenderScale(1.0f);

  double cpu = 0, own = 0, wait = 0, draws = 0, glCalls = 0, merged = 0, meshes = 0, scales = 0;
  double switches = 0, passes = 0;
  float lowest = 1.0f, highest = 0.0f;
  int changes = 0;
  int shedFrames = 0;  // counted frames drawn without shadows
  std::vector<double> frameMs;
  frameMs.reserve(4096);
  auto frame = [&](bool counted) {
    const auto t0 = Clock::now();
    const double own0 = kb::bench::threadCpuMs();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (automatic) {
      renderer.setRenderScale(dynamic.scale());
      renderer.setShadowsShed(dynamic.shed() && !keepShadows);
    }
    session.engine().step(1.0f / 60.0f);
    const auto t1 = Clock::now();
    const double own1 = kb::bench::threadCpuMs();
    window.swap();
    const auto t2 = Clock::now();
    const double c = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double w = std::chrono::duration<double, std::milli>(t2 - t1).count();
    if (automatic && dynamic.frame(c + w, 1.0 / 60.0) && counted) ++changes;
    if (!counted) return;
    cpu += c;
    own += own1 - own0;
    wait += w;
    frameMs.push_back(c + w);
    const float s = renderer.quality().renderScale;
    scales += s;
    shedFrames += automatic && dynamic.shed() && !keepShadows ? 1 : 0;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
    const kb::RenderStats& st = renderer.lastStats();
    draws += st.sceneDrawCalls + st.overlayBatches;
    glCalls += st.sceneGlCalls + st.overlayBatches * 4;
    merged += st.mergedObjects;
    switches += st.targetSwitches;
    passes += st.fullWindowPasses;
    meshes += st.meshesDrawn;
  };
  // Walk to the car and start driving (the automatic scale settles meanwhile): the frames
  // measured are the drive.
  for (int i = 0; i < 60 * 7; ++i) frame(false);
  const double load0 = loadAverage();
  const double process0 = kb::bench::processCpuMs();
  for (auto _ : state) frame(true);
  const double process = kb::bench::processCpuMs() - process0;
  const double load = (load0 + loadAverage()) * 0.5;
  const double n = static_cast<double>(std::max<std::size_t>(frameMs.size(), 1));
  std::sort(frameMs.begin(), frameMs.end());
  const double medianMs = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
  const double fps = 1000.0 / ((cpu + wait) / n);
  const double medianFps = medianMs > 0 ? 1000.0 / medianMs : 0;
  state.counters["fps"] = fps;
  state.counters["cpu_ms"] = cpu / n;
  state.counters["swap_wait_ms"] = wait / n;
  state.counters["process_cpu_ms"] = process / n;
  state.counters["scale"] = scales / n;

  const std::string at = std::string(", q=") + kb::qualityName(level) +
                         (preset < 0 ? " (default here)" : "") +
                         (automatic ? ", automatic scale" : ", full scale") + ", " +
                         std::to_string(threads) + " rasteriser threads";
  kb::bench::report("level 9 frames per second, mean" + at, fmt("%.1f", fps), ">= 60",
                    fps >= kFpsGoal);
  kb::bench::report("level 9 frames per second, median frame" + at, fmt("%.1f", medianFps), ">= 60",
                    medianFps >= kFpsGoal);
  if (automatic) {
    const bool full = lowest >= 0.999f;
    // Full resolution is the goal of the default on the whole rasteriser; with fewer threads
    // the scale it settles on is reported beside the frame rate it holds.
    const bool wholeRasteriser = preset < 0 && threads >= kb::rasteriserThreadsAvailable();
    kb::bench::report("  render scale settled on (lowest..highest, changes)" + at,
                      fmt("%.2f", scales / n) + " (" + fmt("%.2f", lowest) + ".." +
                          fmt("%.2f", highest) + ", " + std::to_string(changes) + ")",
                      wholeRasteriser ? "1.00 on all threads" : "-", !wholeRasteriser || full);
    kb::bench::report("  frames drawn without shadows (shed at the lowest scale)" + at,
                      fmt("%.0f %%", 100.0 * shedFrames / n), "-", true);
  }
  // On a software rasteriser the step's time includes waits for its threads: sampling what a
  // pass drew this frame (the minimap's or the 3D view's copy) makes it finish that pass first.
  // That wait is the rasteriser's share of the frame, so the main thread's goal is on its own
  // work, its CPU time.
  kb::bench::report("  main thread: engine step and GL submission, waits included" + at,
                    fmt("%.2f ms", cpu / n), "-", true);
  kb::bench::report("  of it the main thread's own work (its CPU time)" + at,
                    fmt("%.2f ms", own / n), fmt("<= %.1f ms", kCpuGoalMs), own / n <= kCpuGoalMs);
  kb::bench::report("  swap: wait for the frame before" + at, fmt("%.2f ms", wait / n),
                    fmt("<= %.1f ms", kRasterGoalMs), wait / n <= kRasterGoalMs);
  kb::bench::report("  process CPU per frame, every thread" + at, fmt("%.1f ms", process / n), "-",
                    true);
  kb::bench::report("  draw calls per frame" + at, fmt("%.0f", draws / n),
                    fmt("<= %.0f", kDrawCallGoal), draws / n <= kDrawCallGoal);
  kb::bench::report("  GL calls per frame" + at, fmt("%.0f", glCalls / n),
                    fmt("<= %.0f", kGlCallGoal), glCalls / n <= kGlCallGoal);
  kb::bench::report("  render-target switches per frame (full-window copies)" + at,
                    fmt("%.2f", switches / n) + " (" + fmt("%.2f", passes / n) + ")", "-", true);
  kb::bench::report("  objects drawn (merged still geometry)" + at,
                    fmt("%.0f", meshes / n) + " (" + fmt("%.0f", merged / n) + ")", "-", true);
  kb::bench::report("  machine load average during the run" + at, fmt("%.1f", load), "-", true);
}
BENCHMARK(BM_RenderFrame)
    ->Args({-1, kAuto})
    ->Args({static_cast<int>(kb::QualityLevel::High), kAuto})
    ->Args({static_cast<int>(kb::QualityLevel::Low), 0})
    ->Args({static_cast<int>(kb::QualityLevel::Medium), 0})
    ->Args({static_cast<int>(kb::QualityLevel::High), 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);  // ten seconds of driving; one run, so each figure is reported once

}  // namespace

int main(int argc, char** argv) {
  kb::setUpAllocator();
  if (const char* figure = std::getenv(kMemoryFigure)) return measureMemoryFigure(figure);
  return kb::bench::runAndReport(argc, argv);
}
