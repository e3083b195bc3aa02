// How the cost of a headless gameplay frame grows with the world: the busiest level as it is,
// with ten times its static objects (each still object copied nine times, far off), and with
// ten times what moves (each pedestrian copied nine times beside itself). Also the physics
// step of the real level against Bullet's own step on the same world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/way_points.h"
#include "levelplay/game_manager.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/vehicle/car_controller.h"
#include "support/goals.h"
#include "support/level_session.h"

namespace {

constexpr long kFirst = 300;
constexpr long kLast = 900;
constexpr int kBusiest = 7;  // the dearest level in the steady-frame benchmark

enum class Stress { None, Static, Moving };

using kb::bench::fmt;
using kb::bench::threadCpuMs;

kb::GameObject* levelContent(kb::Engine& engine) {
  auto found = engine.findComponents<kb::gameManager>();
  if (found.empty()) return nullptr;
  kb::gameManager& gm = *found.front();
  if (gm.LevelNumber < 0 || gm.LevelNumber >= static_cast<int>(gm.AllLevelsData.size()))
    return nullptr;
  return gm.AllLevelsData[gm.LevelNumber].Levels.get();
}

bool moves(const kb::GameObject& o) {
  return o.getComponent<::WayPoints>() || o.getComponent<kb::CarController>() ||
         o.getComponent<kb::CharacterController>() || o.getComponent<kb::Camera>();
}

// Still objects that are in play: active leaves with a mesh or a collider, under nothing that
// moves, outside the interface.
void collectStatic(kb::GameObject& o, std::vector<kb::GameObject*>& out) {
  if (moves(o) || !o.activeSelf() || o.getComponent<kb::UiRect>()) return;
  if (o.childCount() == 0) {
    if (o.getComponent<kb::MeshRenderer>() || o.getComponent<kb::Collider>()) out.push_back(&o);
    return;
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) collectStatic(*o.child(i), out);
}

void collectMoving(kb::GameObject& o, std::vector<kb::GameObject*>& out) {
  if (o.getComponent<::WayPoints>()) {
    out.push_back(&o);
    return;
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) collectMoving(*o.child(i), out);
}

// Copies each chosen object nine times; returns how many objects were copied.
int stress(kb::Engine& engine, Stress kind) {
  kb::GameObject* content = levelContent(engine);
  if (!content || kind == Stress::None) return 0;
  std::vector<kb::GameObject*> chosen;
  if (kind == Stress::Static) {
    // The town all levels share and the level's own content.
    for (const auto& root : engine.sceneRoots()) collectStatic(*root, chosen);
  } else {
    collectMoving(*content, chosen);
  }
  // Nine copies of the town at once is more than a scene may make; the limits are lifted here.
  engine.spawnLimits().setBounds({1'000'000, 1'000'000, 1'000'000});
  for (kb::GameObject* o : chosen)
    for (int k = 1; k < 10; ++k) {
      kb::GameObject& copy = *engine.instantiate(*o, o->parent());
      const glm::vec3 offset = kind == Stress::Static
                                   ? glm::vec3(600.0f * static_cast<float>(k), 0, 0)
                                   : glm::vec3(1.2f * static_cast<float>(k), 0, 0);
      copy.transform().setPosition(o->transform().position() + offset);
    }
  return static_cast<int>(chosen.size());
}

struct Cost {
  double median = 0, p99 = 0;
  int copied = 0;
  double build = 0;  // median of the render frame's build alone (part of each frame)
};
Cost gCost[3];

void BM_FrameWithStress(benchmark::State& state) {
  const auto kind = static_cast<Stress>(state.range(0));
  kb::LevelSession session({.level = kBusiest, .autoplay = true, .rendered = false});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  session.frame();
  const int copied = stress(session.engine(), kind);
  auto& render = session.engine().service<kb::RenderSystem>();
  std::vector<double> ms, build;
  for (auto _ : state) {
    while (session.frames() < kFirst) session.frame();
    while (session.frames() < kLast) {
      double t0 = threadCpuMs();
      session.frame();
      ms.push_back(threadCpuMs() - t0);
      // The frame's own build once more, timed apart: the share of the frame it takes.
      t0 = threadCpuMs();
      render.buildFrame();
      build.push_back(threadCpuMs() - t0);
    }
  }
  std::sort(ms.begin(), ms.end());
  std::sort(build.begin(), build.end());
  // Each world is measured in turn, twice over; the quieter of its two runs counts, so a burst
  // of load on this shared machine does not land on one side of a ratio only.
  Cost& c = gCost[state.range(0)];
  const Cost run{ms[ms.size() / 2], ms[ms.size() * 99 / 100], copied, build[build.size() / 2]};
  if (c.median == 0 || run.median < c.median) c = run;
  state.counters["median_ms"] = c.median;
  state.counters["p99_ms"] = c.p99;
  state.counters["copied_objects"] = copied;
}
// Each world once, in turn; registered twice, so every world is measured twice over.
void everyWorld(benchmark::internal::Benchmark* b) {
  for (Stress kind : {Stress::None, Stress::Static, Stress::Moving}) b->Arg(static_cast<int>(kind));
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FrameWithStress)->Apply(everyWorld);
BENCHMARK(BM_FrameWithStress)->Apply(everyWorld);

// The real level's physics step, through the engine's system and through Bullet alone, taken
// in turns on the same world so both see the same bodies and contacts. A step lasts a few
// microseconds, about as long as reading the thread's clock: each reading spans a run of steps.
double gSystemUs = 0, gBulletUs = 0;

void BM_PhysicsStepAgainstBullet(benchmark::State& state) {
  kb::LevelSession session({.level = kBusiest, .autoplay = true, .rendered = false});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  while (session.frames() < kFirst) session.frame();
  kb::Engine& engine = session.engine();
  auto& physics = engine.service<kb::PhysicsSystem>();
  btDiscreteDynamicsWorld& bullet = physics.world().bulletWorld();
  constexpr float kStep = 0.02f;
  constexpr int kRun = 25;
  std::vector<double> system, alone;
  for (auto _ : state) {
    for (int i = 0; i < 400; ++i) {
      double t0 = threadCpuMs();
      for (int k = 0; k < kRun; ++k) physics.physicsStep(engine, kStep);
      system.push_back((threadCpuMs() - t0) / kRun);
      t0 = threadCpuMs();
      for (int k = 0; k < kRun; ++k) bullet.stepSimulation(kStep, 1, kStep);
      alone.push_back((threadCpuMs() - t0) / kRun);
    }
  }
  std::sort(system.begin(), system.end());
  std::sort(alone.begin(), alone.end());
  gSystemUs = system[system.size() / 2] * 1e3;
  gBulletUs = alone[alone.size() / 2] * 1e3;
  state.counters["physicsStep_us"] = gSystemUs;
  state.counters["bullet_us"] = gBulletUs;
}
BENCHMARK(BM_PhysicsStepAgainstBullet)->Iterations(1)->Unit(benchmark::kMillisecond);

// The figures of the runs taken together: the ratios of each stressed world to the level.
void reportRatios() {
  const Cost& base = gCost[0];
  const std::string level = " (level " + std::to_string(kBusiest) + ")";
  if (base.median > 0) {
    kb::bench::report("headless frame CPU, median" + level, fmt("%.3f ms", base.median),
                      "<= 0.17 ms", base.median <= 0.17);
    kb::bench::report("headless frame CPU, p99" + level, fmt("%.3f ms", base.p99), "<= 0.5 ms",
                      base.p99 <= 0.5);
    if (gCost[1].median > 0) {
      const double r = gCost[1].median / base.median;
      kb::bench::report(
          "10x static objects (" + std::to_string(gCost[1].copied) + " x 9 copies) / level",
          fmt("%.2fx", r), "<= 1.3x", r <= 1.3);
      const double rest = (gCost[1].median - gCost[1].build) / (base.median - base.build);
      kb::bench::report("  of a frame: building the render frame, level / 10x static",
                        fmt("%.3f", base.build) + fmt(" / %.3f ms", gCost[1].build), "", true);
      kb::bench::report("  the rest of the frame, 10x static / level", fmt("%.2fx", rest), "",
                        true);
    }
    if (gCost[2].median > 0) {
      const double r = gCost[2].median / base.median;
      kb::bench::report(
          "10x pedestrians (" + std::to_string(gCost[2].copied) + " x 9 copies) / level",
          fmt("%.2fx", r), "<= 10x", r <= 10.0);
    }
  }
  if (gBulletUs > 0) {
    const double r = gSystemUs / gBulletUs;
    kb::bench::report(
        "physicsStep / Bullet step alone" + level,
        fmt("%.2fx", r) + " (" + fmt("%.2f", gSystemUs) + "/" + fmt("%.2f us)", gBulletUs),
        "<= 1.1x", r <= 1.1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return kb::bench::runAndReport(argc, argv, reportRatios);
}
