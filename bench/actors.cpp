// Characters: 50 navigation agents walking to and fro on a level's real mesh, each on a route of
// its own between two points drawn at random on the mesh, the mesh's build,
// 30 skinned humanoids animated (headless) and animated and drawn (offscreen GL), and the
// busiest level's whole headless frame with 50 agents of which 30 are skinned humanoids. The
// figures are printed at the end beside their goals; allocations are counted by the shared
// counter (tests/support/alloc_counter) over the steady steps and must be 0.
//
// KB_ALLOC_TRACE=N prints the call stacks of the first N allocations of the counted steps.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/systems.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"
#include "support/alloc_counter.h"
#include "support/goals.h"
#include "support/level_session.h"
#include "support/nav_routes.h"

namespace {

using namespace kb;
using kb::bench::report;

std::unique_ptr<Engine> level(int number, bool baked = false, int frames = 3) {
  auto engine = std::make_unique<Engine>();
  engine->log().setEcho(false);
  installSystems(*engine, SystemsSetup{assetDirectory()});
  useSceneDirectory(*engine, assetDirectory() / "scenes");
  if (baked) engine->service<NavSystem>().useBakedMeshes(assetDirectory() / "scenes" / "nav");
  settingsOf(*engine).setInt("Level_Number", number);
  if (!engine->loadSceneNow("GamePlay")) return nullptr;
  engine->runFrames(frames);
  return engine;
}

using kb::bench::fmt;
using kb::bench::threadCpuMs;

// Counts the allocations of a run of steady steps, and how many of the steps allocated.
struct StepAllocations {
  alloc::Counts total;
  long steps = 0, allocating = 0;
  std::string where;  // the first few steps that allocated, as step:count

  template <class F>
  void step(F&& f) {
    const alloc::Scope scope;
    f();
    add(scope.counted().allocations);
  }
  void add(std::uint64_t n) {
    total.allocations += n;
    if (n > 0 && ++allocating <= 8) where += " " + std::to_string(steps) + ":" + std::to_string(n);
    ++steps;
  }
  std::string text() const {
    return std::to_string(total.allocations) + " in " + std::to_string(allocating) + " of " +
           std::to_string(steps);
  }
  void explain(const char* what) const {
    if (allocating > 0)
      std::fprintf(stderr, "%s: %ld steps allocated (step:count)%s\n", what, allocating,
                   where.c_str());
  }
};

void traceIfAsked() {
  if (const char* n = std::getenv("KB_ALLOC_TRACE")) alloc::startTracing(std::atoi(n));
}
void stopTrace() {
  if (std::getenv("KB_ALLOC_TRACE")) alloc::stopTracing(stderr);
}

struct Characters {
  std::vector<NavMeshAgent*> agents;
  std::vector<glm::vec3> ends[2];
};

// `agents` walkers, each to and fro on a route of its own through the engine's navigation mesh
// (at least 15 m long, no two starting within 1.5 m); the first `skinned` of them skinned
// humanoids playing their walk. Reports the routes beside their goal; empty when the mesh has
// not room for them all.
Characters addCharacters(Engine& engine, int agents, int skinned, const std::string& where) {
  auto& nav = engine.service<NavSystem>();
  if (!nav.mesh().ready()) nav.rebuild();
  const bench::Routes routes = bench::distinctRoutes(nav.mesh(), agents, 15.0f, 1.5f, 24);
  const int n = static_cast<int>(routes.routes.size());
  report("walkers' routes of their own, " + where + ", length min / mean / max",
         std::to_string(n) + ", " + fmt("%.0f", routes.shortest) + " / " +
             fmt("%.0f", routes.mean) + " / " + fmt("%.0f m", routes.longest),
         std::to_string(agents) + ", >= 15 m", n == agents && routes.shortest >= 15.0f);
  Characters c;
  if (n < agents) return c;
  for (int i = 0; i < agents; ++i) {
    const bench::Route& route = routes.routes[static_cast<std::size_t>(i)];
    GameObject& o = engine.createObject("Walker " + std::to_string(i));
    o.transform().setPosition(route.from);
    if (i < skinned) {
      auto& a = o.addComponent<Animator>();
      a.avatar = "Humanoid";
      AnimatorState walk;
      walk.name = walk.parameter = walk.clip = "Walk";
      a.states.push_back(walk);
      a.SetBool("Walk", true);
      o.addComponent<SkinnedMeshRenderer>();
    }
    auto& agent = o.addComponent<NavMeshAgent>();
    agent.speed = 3.0f + static_cast<float>(i % 3) * 0.5f;
    c.agents.push_back(&agent);
    c.ends[0].push_back(route.from);
    c.ends[1].push_back(route.to);
  }
  return c;
}

struct AgentCount {
  int onMesh = 0, walking = 0;
};

// Reports how many agents stand on the level's mesh and how many still walk, beside the goal:
// all 50 on it, and at least half walking.
AgentCount reportAgents(const Characters& c, int level) {
  AgentCount n;
  for (NavMeshAgent* a : c.agents) {
    n.onMesh += a->isOnNavMesh() ? 1 : 0;
    n.walking += glm::length(a->velocity()) > 0.5f ? 1 : 0;
  }
  report("  agents on level " + std::to_string(level) + "'s mesh / walking at the end",
         std::to_string(n.onMesh) + " / " + std::to_string(n.walking), "50 / >= 25",
         n.onMesh == 50 && n.walking >= 25);
  return n;
}

// Sends every agent that has arrived back to the other end of its walk.
void keepWalking(Characters& c) {
  for (std::size_t i = 0; i < c.agents.size(); ++i) {
    NavMeshAgent* a = c.agents[i];
    if (a->hasDestination() && a->remainingDistance() > 1.0f) continue;
    const bool atFar = glm::distance(a->transform().position(), c.ends[1][i]) < 2.0f;
    a->SetDestination(atFar ? c.ends[0][i] : c.ends[1][i]);
  }
}

// 50 agents walking level 1, each its own route, steering round each other and sent back when
// they arrive; one crowd step per iteration.
void BM_Crowd50AgentsOnALevelMesh(benchmark::State& state) {
  auto engine = level(1);
  if (!engine) return state.SkipWithError("GamePlay does not load");
  Characters c = addCharacters(*engine, 50, 0, "level 1");
  if (c.agents.empty()) return state.SkipWithError("level 1's mesh has not room for 50 routes");
  engine->runFrames(3);
  auto& nav = engine->service<NavSystem>();
  for (int i = 0; i < 200; ++i) {
    keepWalking(c);
    nav.physicsStep(*engine, 0.02f);
  }
  StepAllocations allocs;
  traceIfAsked();
  const double t0 = threadCpuMs();
  for (auto _ : state) {
    allocs.step([&] {
      keepWalking(c);  // destinations set as the patrols set theirs: counted too
      nav.physicsStep(*engine, 0.02f);
    });
  }
  const double us = (threadCpuMs() - t0) * 1e3 / static_cast<double>(allocs.steps);
  stopTrace();
  allocs.explain("crowd of 50");
  report("crowd step, 50 agents on level 1's mesh", fmt("%.1f us", us), "<= 1000 us", us <= 1000.0);
  report("  allocations in the steady crowd steps", allocs.text(), "0",
         allocs.total.allocations == 0);
  const AgentCount agents = reportAgents(c, 1);
  state.counters["agents_on_mesh"] = agents.onMesh;
  state.counters["walking_at_end"] = agents.walking;
}
BENCHMARK(BM_Crowd50AgentsOnALevelMesh)->Unit(benchmark::kMicrosecond);

// The busiest level's whole headless frame (the game's own driver at the wheel) with 50 more
// agents walking to and fro across the level, each its own route, 30 of them skinned humanoids
// animated as they go. The driver's steady stretch is timed and counted; the agents are sent
// back when they arrive, just before the frame (counted, not timed).
constexpr int kBusiest = bench::kBusiestLevel;
constexpr long kFirst = bench::kSteadyFirst, kLast = bench::kSteadyLast;

void BM_BusiestLevelFrameWith50AgentsAnd30Humanoids(benchmark::State& state) {
  LevelSession session({.level = kBusiest, .autoplay = true, .rendered = false});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  session.frame();
  Characters c = addCharacters(session.engine(), 50, 30, "level " + std::to_string(kBusiest));
  if (c.agents.empty()) return state.SkipWithError("the level's mesh has not room for 50 routes");
  std::vector<double> ms;
  ms.reserve(kLast - kFirst);
  // Steady frames, and frames where something happened (an object made or switched, a routine
  // started: Engine::changeCount), which may allocate, as in the steady-frame benchmark.
  StepAllocations allocs, events;
  for (auto _ : state) {
    while (session.frames() < kFirst) {
      keepWalking(c);
      session.frame();
    }
    traceIfAsked();
    while (session.frames() < kLast) {
      const std::uint64_t changes = session.engine().changeCount();
      const alloc::Scope scope;
      keepWalking(c);
      const double t0 = threadCpuMs();
      session.frame();
      ms.push_back(threadCpuMs() - t0);
      (session.engine().changeCount() == changes ? allocs : events)
          .add(scope.counted().allocations);
    }
    stopTrace();
  }
  allocs.explain("busiest level with characters, steady frames");
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], p99 = ms[ms.size() * 99 / 100];
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  const std::string at = " (level " + std::to_string(kBusiest) + " + 50 agents, 30 skinned)";
  report("headless frame CPU, median" + at, fmt("%.3f ms", median), "<= 1 ms", median <= 1.0);
  report("headless frame CPU, p99" + at, fmt("%.3f ms", p99), "<= 2 ms", p99 <= 2.0);
  report("  allocations in steady frames, frames " + std::to_string(kFirst) + "-" +
             std::to_string(kLast),
         allocs.text(), "0", allocs.total.allocations == 0);
  report("  in frames where something happened", events.text(), "may allocate", true);
  reportAgents(c, kBusiest);
}
BENCHMARK(BM_BusiestLevelFrameWith50AgentsAnd30Humanoids)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Building the navigation mesh of a level from its static colliders, as happens when the level
// (and its guards) become active.
void BM_BuildALevelsNavigationMesh(benchmark::State& state) {
  auto engine = level(1);
  if (!engine) return state.SkipWithError("GamePlay does not load");
  auto& nav = engine->service<NavSystem>();
  long builds = 0;
  const double t0 = threadCpuMs();
  for (auto _ : state) {
    nav.invalidate();
    benchmark::DoNotOptimize(nav.rebuild());
    ++builds;
  }
  const double ms = (threadCpuMs() - t0) / static_cast<double>(builds);
  // Of it, gathering the colliders' triangles (the rest is Recast and Detour).
  const double g0 = threadCpuMs();
  int triangles = 0;
  for (int i = 0; i < 10; ++i) triangles = gatherStaticGeometry(*engine).triangleCount();
  const double gatherMs = (threadCpuMs() - g0) / 10.0;
  state.counters["polygons"] = nav.mesh().polygonCount();
  report(
      "navigation mesh build, level 1 (" + std::to_string(nav.mesh().polygonCount()) + " polygons)",
      fmt("%.1f ms", ms), "<= 500 ms", ms <= 500.0);
  report("  of it, gathering " + std::to_string(triangles) + " collider triangles",
         fmt("%.2f ms", gatherMs), "", true);
}
BENCHMARK(BM_BuildALevelsNavigationMesh)->Unit(benchmark::kMillisecond);

// The same mesh loaded from its bake (tools/nav_bake.cpp), as the game does when there is one.
void BM_LoadALevelsBakedNavigationMesh(benchmark::State& state) {
  auto engine = level(1, true);
  if (!engine) return state.SkipWithError("GamePlay does not load");
  auto& nav = engine->service<NavSystem>();
  long loads = 0;
  bool fromBake = true;
  const double t0 = threadCpuMs();
  for (auto _ : state) {
    nav.invalidate();
    benchmark::DoNotOptimize(nav.rebuild());
    fromBake = fromBake && nav.meshFromBake();
    ++loads;
  }
  const double ms = (threadCpuMs() - t0) / static_cast<double>(loads);
  report(fromBake ? "navigation mesh from its bake, level 1"
                  : "navigation mesh from its bake, level 1: the bake is stale, built instead",
         fmt("%.2f ms", ms), "<= 5 ms", fromBake && ms <= 5.0);
}
BENCHMARK(BM_LoadALevelsBakedNavigationMesh)->Unit(benchmark::kMillisecond);

// Level 1's start headless: loading GamePlay with the level, then its first two seconds of
// frames, in which the guard's mesh is made; the longest of those frames is the hitch a player
// sees. Built at start against loaded from the bake.
void BM_GuardedLevelStart(benchmark::State& state) {
  const bool baked = state.range(0) != 0;
  double total = 0, longest = 0;
  int runs = 0;
  bool fromBake = true;
  for (auto _ : state) {
    const double t0 = threadCpuMs();
    auto engine = level(1, baked, 0);
    if (!engine) return state.SkipWithError("GamePlay does not load");
    double worst = 0;
    for (int f = 0; f < 120; ++f) {
      const double f0 = threadCpuMs();
      engine->step(1.0f / 60.0f);
      worst = std::max(worst, threadCpuMs() - f0);
    }
    total += threadCpuMs() - t0;
    longest += worst;
    ++runs;
    fromBake = fromBake && engine->service<NavSystem>().meshFromBake() == baked;
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  const char* how = baked ? "mesh from its bake" : "mesh built at start";
  report(std::string("level 1 start, load + 2 s of frames, ") + how, fmt("%.1f ms", total / runs),
         "", true);
  report(std::string("  longest frame of those, ") + how, fmt("%.1f ms", longest / runs),
         "<= 16.7 ms", longest / runs <= 16.7 && fromBake);
}
BENCHMARK(BM_GuardedLevelStart)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

std::unique_ptr<Engine> crowdOfHumanoids(int n) {
  auto engine = std::make_unique<Engine>();
  engine->log().setEcho(false);
  installSystems(*engine, SystemsSetup{assetDirectory()});
  GameObject& cam = engine->createObject("Camera");
  cam.transform().setPosition({0, 6, -14});
  cam.transform().lookAt({0, 1, 4});
  cam.addComponent<Camera>();
  const char* clips[] = {"Walk", "Run", "Idle"};
  for (int i = 0; i < n; ++i) {
    GameObject& o = engine->createObject("Walker " + std::to_string(i));
    o.transform().setPosition(
        {static_cast<float>(i % 6) * 1.5f - 3.75f, 0, static_cast<float>(i / 6) * 2.0f});
    auto& a = o.addComponent<Animator>();
    a.avatar = "Humanoid";
    AnimatorState s;
    s.name = clips[i % 3];
    s.parameter = clips[i % 3];
    s.clip = clips[i % 3];
    a.states.push_back(s);
    a.SetBool(clips[i % 3], true);
    o.addComponent<SkinnedMeshRenderer>();
  }
  engine->runFrames(10);
  return engine;
}

void BM_Animate30HumanoidsHeadless(benchmark::State& state) {
  auto engine = crowdOfHumanoids(30);
  std::vector<Animator*> animators = engine->findComponents<Animator>();
  StepAllocations allocs;
  traceIfAsked();
  const double t0 = threadCpuMs();
  for (auto _ : state)
    allocs.step([&] {
      for (Animator* a : animators) a->lateUpdate();
    });
  const double us = (threadCpuMs() - t0) * 1e3 / static_cast<double>(allocs.steps);
  stopTrace();
  allocs.explain("30 poses");
  report("30 humanoid poses with blending, headless", fmt("%.1f us", us), "<= 500 us", us <= 500.0);
  report("  allocations in the steady pose steps", allocs.text(), "0",
         allocs.total.allocations == 0);
}
BENCHMARK(BM_Animate30HumanoidsHeadless)->Unit(benchmark::kMicrosecond);

void BM_Draw30SkinnedHumanoids(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto engine = crowdOfHumanoids(30);
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  try {
    WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    window = std::make_unique<Window>(options);
    renderer = std::make_unique<Renderer>(FontPaths::inAssets(assetDirectory().string()));
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  auto& rs = engine->service<RenderSystem>();
  rs.attachRenderer(renderer.get(), assetDirectory());
  rs.setFramebufferSize(window->drawableSize());
  for (int i = 0; i < 10; ++i) engine->step(1.0f / 60.0f);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->step(1.0f / 60.0f);
    glFinish();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const auto drawn = rs.lastFrame().skinned.size();
  state.counters["skinned_drawn"] = static_cast<double>(drawn);
  report("30 skinned humanoids animated and drawn, offscreen GL, median frame (" +
             std::to_string(drawn) + " drawn)",
         fmt("%.2f ms", median), "<= 16.7 ms", median <= 16.7 && drawn == 30);
  rs.attachRenderer(nullptr, {});
}
BENCHMARK(BM_Draw30SkinnedHumanoids)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return kb::bench::runAndReport(argc, argv);
}
