// Cost of one physics step of a street-sized scene, through PhysicsWorld and through Bullet's
// own stepSimulation on the same world: the difference is what contact tracking costs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "platform/physics/character_mover.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle.h"

namespace kb {
namespace {

constexpr float kStep = 0.02f;

// A driving car, a walking character, 200 static props and 20 awake dynamic crates.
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
    vehicle->setInput(0.4f, 0.6f, false);  // drives in circles
    MoverDesc walker;
    walker.position = {10, 0.95f, 0};
    walker.userId = 2;
    mover = std::make_unique<CharacterMover>(world, walker);
    for (int i = 0; i < 100; ++i) frame();
  }

  // What a frame does besides the step: the character walks a circle.
  void frame() {
    t += kStep;
    mover->move(glm::vec3(std::cos(t), 0.0f, std::sin(t)) * 0.1f + glm::vec3(0, -0.01f, 0));
  }

  PhysicsWorld world;
  std::unique_ptr<Vehicle> vehicle;
  std::unique_ptr<CharacterMover> mover;
  float t = 0.0f;
};

void BM_PhysicsWorldStep(benchmark::State& state) {
  Street street;
  for (auto _ : state) {
    state.PauseTiming();
    street.frame();
    state.ResumeTiming();
    street.world.step(kStep);
    benchmark::DoNotOptimize(street.world.newContacts().data());
  }
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void BM_BulletStepSimulationOnly(benchmark::State& state) {
  Street street;
  btDiscreteDynamicsWorld& bullet = street.world.bulletWorld();
  for (auto _ : state) {
    state.PauseTiming();
    street.frame();
    state.ResumeTiming();
    bullet.stepSimulation(kStep, 1, kStep);
  }
}
BENCHMARK(BM_BulletStepSimulationOnly)->Unit(benchmark::kMicrosecond);

// The character's own cost per frame, for scale.
void BM_CharacterMoverMove(benchmark::State& state) {
  Street street;
  for (auto _ : state) {
    street.frame();
    benchmark::DoNotOptimize(street.mover->position());
  }
}
BENCHMARK(BM_CharacterMoverMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kb

BENCHMARK_MAIN();
