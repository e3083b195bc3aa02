// Cost of one physics step while the car drives through the busiest level, through PhysicsWorld
// (velocities noted, Bullet's step, then the contact events) and through Bullet's own
// stepSimulation on the same bodies doing the same motion: the difference is what contact
// tracking costs.
//
// The game's own driver drives the level once, and the throttle, steering and hand brake the car
// reads at each physics step of the driven stretch are recorded. The level is then run to the
// start of that stretch again, and from there the recorded input is replayed at every step, the
// world stepped directly: by PhysicsWorld::step in one replay, by stepSimulation in the other, in
// rounds that alternate which goes first. Contact tracking reads the world and changes nothing in
// it, so every replay's car must end where the others' do, and where the game's own drive ended.
// The cars' path, the awake bodies and contact manifolds, and the steps' allocations are
// reported beside the times.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle.h"
#include "support/alloc_counter.h"
#include "support/goals.h"
#include "support/level_session.h"

namespace kb {
namespace {

using bench::fmt;
using bench::report;
using bench::threadCpuMs;

constexpr float kStep = 0.02f;  // the engine's physics step

struct DriverInput {
  float throttle = 0, steer = 0;
  bool handBrake = false;
};

// Notes, at every physics step while `recording`, the input the car reads at that step.
class InputRecorder : public Component {
 public:
  bool recording = false;
  std::vector<DriverInput> steps;
  std::string throttleAxis, steerAxis, handBrakeButton;

  void fixedUpdate() override {
    if (!recording) return;
    const Input& input = engine().service<Input>();
    steps.push_back(
        {input.getAxis(throttleAxis), input.getAxis(steerAxis), input.getButton(handBrakeButton)});
  }
};

CarController* carOf(LevelSession& session) {
  for (CarController* c : session.engine().findComponents<CarController>())
    if (c->vehicle()) return c;
  return nullptr;
}

// The busiest level with its driver, run to the start of the steady stretch.
std::unique_ptr<LevelSession> levelAtStretch(std::string& error) {
  auto session = std::make_unique<LevelSession>(
      SessionOptions{.level = bench::kBusiestLevel, .autoplay = true, .rendered = false});
  if (!session->error().empty()) {
    error = session->error();
    return nullptr;
  }
  while (session->frames() < bench::kSteadyFirst) session->frame();
  if (!carOf(*session)) {
    error = "no car is driving at the start of the steady stretch";
    return nullptr;
  }
  return session;
}

// The driver's input over the steady stretch, and where the car ends in the game itself.
struct Drive {
  std::vector<DriverInput> steps;
  glm::vec3 end{0};
};

Drive recordTheDrive(std::string& error) {
  Drive drive;
  auto session = levelAtStretch(error);
  if (!session) return drive;
  CarController* car = carOf(*session);
  auto& recorder = session->engine().createObject("Input recorder").addComponent<InputRecorder>();
  recorder.throttleAxis = car->throttleAxis;
  recorder.steerAxis = car->steerAxis;
  recorder.handBrakeButton = car->handBrakeButton;
  recorder.recording = true;
  while (session->frames() < bench::kSteadyLast) session->frame();
  drive.steps = std::move(recorder.steps);
  if (CarController* c = carOf(*session)) drive.end = c->vehicle()->chassisTransform().position;
  return drive;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}
double percentile99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() * 99 / 100];
}

// The level from the start of the stretch, the recorded input replayed at every step, each step
// timed; stepped by PhysicsWorld::step (`ours`) or by Bullet's stepSimulation.
struct Replay {
  glm::vec3 end{0};
  float driven = 0;              // metres along the car's path
  int awake = 0, manifolds = 0;  // the most in any step
  std::uint64_t allocations = 0;
  int allocatingSteps = 0;
};

Replay replay(const Drive& drive, bool ours, std::vector<double>& ms, std::string& error) {
  Replay out;
  auto session = levelAtStretch(error);
  if (!session) return out;
  Vehicle& car = *carOf(*session)->vehicle();
  out.end = car.chassisTransform().position;
  PhysicsWorld& world = session->engine().service<PhysicsSystem>().world();
  btDiscreteDynamicsWorld& bullet = world.bulletWorld();
  for (const DriverInput& in : drive.steps) {
    car.setInput(in.throttle, in.steer, in.handBrake);
    const alloc::Scope scope;
    const double t0 = threadCpuMs();
    if (ours) {
      world.step(kStep);
      benchmark::DoNotOptimize(world.newContacts().data());
    } else {
      bullet.stepSimulation(kStep, 1, kStep);
    }
    ms.push_back(threadCpuMs() - t0);
    const std::uint64_t n = scope.counted().allocations;
    out.allocations += n;
    out.allocatingSteps += n > 0 ? 1 : 0;
    const glm::vec3 at = car.chassisTransform().position;
    out.driven += glm::distance(at, out.end);
    out.end = at;
    int awake = 0;
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
      const btCollisionObject* o = bullet.getCollisionObjectArray()[i];
      awake += o->isActive() && !o->isStaticObject() ? 1 : 0;
    }
    out.awake = std::max(out.awake, awake);
    out.manifolds = std::max(out.manifolds, bullet.getDispatcher()->getNumManifolds());
  }
  return out;
}

// Rounds of the two replays, in turns, so a change in the machine's speed falls on both alike.
// One level runs at a time, as in the game: Bullet's block pool is the process's, and a second
// world alive beside the first would draw on it too.
constexpr int kRounds = 3;

void BM_DrivingStepPhysicsWorldAgainstBullet(benchmark::State& state) {
  std::string error;
  const Drive drive = recordTheDrive(error);
  if (!error.empty()) return state.SkipWithError(error.c_str());
  std::vector<double> ours, raw;
  Replay oursRun, rawRun;
  std::optional<glm::vec3> firstEnd;
  float apart = 0;  // the farthest any replay's car ended from the first one's
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // Ours first in even rounds, Bullet's first in odd ones.
      for (const bool useOurs : {round % 2 == 0, round % 2 != 0}) {
        Replay& run = useOurs ? oursRun : rawRun;
        run = replay(drive, useOurs, useOurs ? ours : raw, error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        if (!firstEnd) firstEnd = run.end;
        apart = std::max(apart, glm::distance(run.end, *firstEnd));
      }
    }
  }
  const int awake = rawRun.awake, manifolds = rawRun.manifolds;
  const glm::vec3 oursEnd = oursRun.end;
  const double oursUs = median(ours) * 1e3, rawUs = median(raw) * 1e3;
  const double ratio = rawUs > 0 ? oursUs / rawUs : 0.0;
  state.counters["ours_us"] = oursUs;
  state.counters["bullet_us"] = rawUs;
  const float driven = oursRun.driven;
  const std::string at = " (level " + std::to_string(bench::kBusiestLevel) + ", " +
                         std::to_string(drive.steps.size()) + " steps)";
  // A step stays well inside a headless frame's whole budget (0.17 ms median, 0.5 ms p99).
  const double p99 = percentile99(ours) * 1e3;
  report("physics step while driving, PhysicsWorld, median" + at, fmt("%.1f us", oursUs),
         "<= 50 us", oursUs <= 50.0);
  report("  p99", fmt("%.1f us", p99), "<= 150 us", p99 <= 150.0);
  report("physics step while driving, Bullet's stepSimulation, median", fmt("%.1f us", rawUs), "",
         true);
  report("  ours against Bullet's (what contact tracking costs)", fmt("%.2f x", ratio), "<= 1.10 x",
         ratio <= 1.10);
  report("  the car's path in the stretch", fmt("%.1f m", driven), ">= 20 m", driven >= 20.0f);
  report("  the replays' cars apart at the end (same motion)", fmt("%.4f m", apart), "0 m",
         apart == 0.0f);
  const float fromGame = glm::distance(oursEnd, drive.end);
  report("  the replay's car from the game's own at the end", fmt("%.2f m", fromGame), "<= 0.5 m",
         fromGame <= 0.5f);
  report("  awake bodies / contact manifolds, the most in a step",
         std::to_string(awake) + " / " + std::to_string(manifolds), "", true);
  report("  allocations in our steps",
         std::to_string(oursRun.allocations) + " in " + std::to_string(oursRun.allocatingSteps) +
             " of " + std::to_string(drive.steps.size()),
         "0", oursRun.allocations == 0);
  report("  of them Bullet's own (in its stepSimulation alone)",
         std::to_string(rawRun.allocations) + " in " + std::to_string(rawRun.allocatingSteps) +
             " of " + std::to_string(drive.steps.size()),
         "", true);
}
BENCHMARK(BM_DrivingStepPhysicsWorldAgainstBullet)->Iterations(1)->Unit(benchmark::kMillisecond);

// The character's own cost per frame, for scale: a character walking a circle among 200 props
// and 20 awake crates, a car parked beside it.
struct Street {
  Street() {
    BodyDesc ground;
    ground.shape = ShapeDesc::box({200, 0.5f, 200});
    ground.position = {0, -0.5f, 0};
    world.addBody(ground);
    for (int i = 0; i < 200; ++i) {
      const float angle = static_cast<float>(i) * 0.1f;
      const float radius = 25.0f + static_cast<float>(i % 20) * 3.0f;
      BodyDesc prop;
      prop.shape = ShapeDesc::box({0.5f + 0.1f * static_cast<float>(i % 5), 1.0f, 0.5f});
      prop.position = {radius * std::cos(angle), 1.0f, radius * std::sin(angle)};
      prop.userId = 1000 + static_cast<std::uint64_t>(i);
      world.addBody(prop);
    }
    for (int i = 0; i < 20; ++i) {
      BodyDesc crate;
      crate.shape = ShapeDesc::box(glm::vec3(0.4f));
      crate.kind = BodyKind::Dynamic;
      crate.mass = 20.0f;
      crate.position = {-15.0f + static_cast<float>(i % 5), 0.4f + 0.8f * static_cast<float>(i / 5),
                        -15.0f};
      crate.userId = 2000 + static_cast<std::uint64_t>(i);
      BodyId id = world.addBody(crate);
      world.bulletBody(id)->setActivationState(DISABLE_DEACTIVATION);
    }
    VehicleDesc car;
    car.position = {0, 1, 0};
    car.userId = 1;
    vehicle = std::make_unique<Vehicle>(world, car);
    MoverDesc walker;
    walker.position = {10, 0.95f, 0};
    walker.userId = 2;
    mover = std::make_unique<CharacterMover>(world, walker);
  }

  void frame() {
    t += kStep;
    mover->move(glm::vec3(std::cos(t), 0.0f, std::sin(t)) * 0.1f + glm::vec3(0, -0.01f, 0));
  }

  PhysicsWorld world;
  std::unique_ptr<Vehicle> vehicle;
  std::unique_ptr<CharacterMover> mover;
  float t = 0.0f;
};

void BM_CharacterMoverMove(benchmark::State& state) {
  Street street;
  for (int i = 0; i < 100; ++i) street.frame();
  for (auto _ : state) {
    street.frame();
    benchmark::DoNotOptimize(street.mover->position());
  }
}
BENCHMARK(BM_CharacterMoverMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kb

int main(int argc, char** argv) {
  return kb::bench::runAndReport(argc, argv);
}
