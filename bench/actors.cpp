// Characters: 50 navigation agents crossing a level's town on its real mesh, and 30 skinned
// humanoids animated and drawn (headless: the pose and the frame's skinned draws; drawn: the
// offscreen GL context too). Each figure is printed beside its goal; "allocs/frame" counts heap
// allocations of the steady frames and should be 0 for the steps these parts add.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "app/game_app.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/window.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"
#include "platform/ui/sprite.h"
#include "support/alloc_counter.h"

// Allocations counted by the shared counter (tests/support/alloc_counter), on this thread.
namespace {
long allocationsSoFar() { return static_cast<long>(kb::alloc::thisThread().allocations); }
}  // namespace

namespace {

using namespace kb;

std::unique_ptr<Engine> level(int number) {
  auto engine = std::make_unique<Engine>();
  engine->log().setEcho(false);
  engine->service<AssetDirectory>().root = assetDirectory();
  useSceneDirectory(*engine, assetDirectory() / "scenes");
  settingsOf(*engine).setInt("Level_Number", number);
  if (!engine->loadSceneNow("GamePlay")) return nullptr;
  engine->runFrames(3);
  return engine;
}

void goal(benchmark::State& state, const char* text) {
  state.SetLabel(text);
}

// 50 agents walking between the two sidewalks and up and down the main street, steering round
// each other; one physics step of the crowd per iteration.
void BM_Crowd50AgentsOnALevelMesh(benchmark::State& state) {
  auto engine = level(1);
  if (!engine) return state.SkipWithError("GamePlay does not load");
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    GameObject& o = engine->createObject("Agent " + std::to_string(i));
    const float x = (i % 2 ? 7.5f : -7.5f);
    o.transform().setPosition({x, 0.15f, -40.0f + static_cast<float>(i) * 1.6f});
    auto& a = o.addComponent<NavMeshAgent>();
    a.speed = 3.5f;
    agents.push_back(&a);
  }
  engine->runFrames(3);
  auto& nav = engine->service<NavSystem>();
  int placed = 0;
  for (NavMeshAgent* a : agents) {
    placed += a->isOnNavMesh() ? 1 : 0;
    const glm::vec3 p = a->transform().position();
    a->SetDestination({-p.x, 0.1f, -p.z * 0.8f});
  }
  for (int i = 0; i < 20; ++i) nav.physicsStep(*engine, 0.02f);
  const long before = allocationsSoFar();
  long steps = 0;
  for (auto _ : state) {
    nav.physicsStep(*engine, 0.02f);
    ++steps;
  }
  state.counters["agents on mesh"] = placed;
  state.counters["allocs/frame"] =
      static_cast<double>(allocationsSoFar() - before) / static_cast<double>(steps);
  goal(state, "goal: <= 1 ms a step for 50 agents, 0 allocs");
}
BENCHMARK(BM_Crowd50AgentsOnALevelMesh)->Unit(benchmark::kMicrosecond);

// The whole headless frame of a guarded level with 50 more agents.
void BM_GuardedLevelFrameWith50Agents(benchmark::State& state) {
  auto engine = level(1);
  if (!engine) return state.SkipWithError("GamePlay does not load");
  for (int i = 0; i < 50; ++i) {
    GameObject& o = engine->createObject("Agent " + std::to_string(i));
    o.transform().setPosition({i % 2 ? 7.5f : -7.5f, 0.15f, -40.0f + static_cast<float>(i) * 1.6f});
    o.addComponent<NavMeshAgent>().SetDestination(
        {i % 2 ? -7.5f : 7.5f, 0.1f, 30.0f - static_cast<float>(i)});
  }
  engine->runFrames(60);
  const long before = allocationsSoFar();
  long frames = 0;
  for (auto _ : state) {
    engine->step(1.0f / 60.0f);
    ++frames;
  }
  // The whole frame's count, the engine's own passes included (not only these parts).
  state.counters["allocs/frame"] =
      static_cast<double>(allocationsSoFar() - before) / static_cast<double>(frames);
  goal(state, "goal: <= 16.7 ms a frame");
}
BENCHMARK(BM_GuardedLevelFrameWith50Agents)->Unit(benchmark::kMicrosecond);

// Building the navigation mesh of a level from its static colliders, as happens when the level
// (and its guards) become active.
void BM_BuildALevelsNavigationMesh(benchmark::State& state) {
  auto engine = level(1);
  if (!engine) return state.SkipWithError("GamePlay does not load");
  auto& nav = engine->service<NavSystem>();
  for (auto _ : state) {
    nav.invalidate();
    benchmark::DoNotOptimize(nav.rebuild());
  }
  state.counters["polygons"] = nav.mesh().polygonCount();
  goal(state, "goal: <= 500 ms, once at level start");
}
BENCHMARK(BM_BuildALevelsNavigationMesh)->Unit(benchmark::kMillisecond);

std::unique_ptr<Engine> crowdOfHumanoids(int n) {
  auto engine = std::make_unique<Engine>();
  engine->log().setEcho(false);
  engine->service<RenderSystem>();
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
  const long before = allocationsSoFar();
  long frames = 0;
  for (auto _ : state) {
    for (Animator* a : animators) a->lateUpdate();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(allocationsSoFar() - before) / static_cast<double>(frames);
  goal(state, "goal: <= 0.5 ms for 30 poses with blending, 0 allocs");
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
  engine->step(1.0f / 60.0f);
  for (auto _ : state) {
    engine->step(1.0f / 60.0f);
    glFinish();
  }
  state.counters["skinned drawn"] = static_cast<double>(rs.lastFrame().skinned.size());
  goal(state, "goal: <= 16.7 ms a frame with 30 characters animated and drawn");
  rs.attachRenderer(nullptr, {});
}
BENCHMARK(BM_Draw30SkinnedHumanoids)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
