/*
 * Measures the gap at the end of the car that is in use and times the beeps from it. Each update
 * first clears both readings, then casts rays for the watched end and compares the time since the
 * last beep with an interval worked out from the nearer reading. The readings stay at 1e9 when
 * nothing is measured, which readers see as out of range.
 */
#include "player/parking_sensors.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {
constexpr float kSilentDb = -79.0f;  // the volume slider's bottom (-80 dB) is off
constexpr float kMoving = 0.05f;     // m/s

// Walks up the parents, so a hit on any child of the car counts as the car itself and not as an
// obstacle.
bool partOf(const GameObject* object, const GameObject* car) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == car) return true;
  return false;
}
}  // namespace

float ParkingSensors::measure(float end) const {
  const CarController* car = gameObject().getComponent<CarController>();
  auto* physics = engine().findService<PhysicsSystem>();
  if (!car || !physics) return 1e9f;
  const Transform& t = transform();
  const glm::vec3 out = t.forward() * end;
  const glm::vec3 right = t.right();
  float nearest = 1e9f;
  // Three sensors across the bumper, at bumper height.
  for (float across : {-0.4f, 0.0f, 0.4f}) {
    // Starts 2 cm outside the bumper: for a car 4 m long, 2.02 m from its position. The distances
    // count from there.
    const glm::vec3 from = t.position() + out * (car->size.z * 0.5f + 0.02f) +
                           right * (across * car->size.x) + glm::vec3(0.0f, -0.25f, 0.0f);
    const auto hit = physics->raycast(from, out, range);
    if (hit && !partOf(hit->object.get(), &gameObject()))
      nearest = std::min(nearest, hit->distance);
  }
  return nearest;
}

bool ParkingSensors::soundOn() const {
  auto* audio = engine().findService<AudioSystem>();
  float db = 0.0f;
  // Sound counts as on unless a volume can be read and is at the bottom.
  return !audio || !audio->getMixerFloat("BG_Sound", db) || db > kSilentDb;
}

void ParkingSensors::update() {
  const CarController* car = gameObject().getComponent<CarController>();
  const Vehicle* v = car ? car->vehicle() : nullptr;
  front_ = rear_ = 1e9f;
  if (!v || std::abs(v->speed()) > parkingSpeed) {
    sinceBeep_ = 0.0f;
    return;
  }
  // Reverse gear watches the rear even at a standstill, while the front needs real forward
  // movement.
  if (v->reversing() || v->speed() < -kMoving) rear_ = measure(-1.0f);
  if (v->speed() > kMoving) front_ = measure(1.0f);
  const float nearest = std::min(front_, rear_);
  if (nearest >= range) {
    sinceBeep_ = slowest;  // the first beep comes as soon as something is in range
    return;
  }
  const float share = std::clamp((nearest - solidBelow) / (range - solidBelow), 0.0f, 1.0f);
  // With the default settings, 1.15 m gives share 0.85 / 1.7 = 0.5 and so 0.12 + 0.5 * 0.48 = 0.36
  // s between beeps.
  const float interval = nearest < solidBelow ? 0.08f : fastest + share * (slowest - fastest);
  sinceBeep_ += time().deltaTime;
  if (sinceBeep_ < interval) return;
  // Restarted before the sound check, so the rhythm runs on while muted but beeps_ does not count.
  sinceBeep_ = 0.0f;
  if (!soundOn()) return;
  ++beeps_;
  if (AudioSource* b = beeper.get()) b->PlayOneShot();
}

KB_COMPONENT(ParkingSensors) {
  t.field("beeper", &ParkingSensors::beeper)
      .field("range", &ParkingSensors::range)
      .field("parkingSpeed", &ParkingSensors::parkingSpeed)
      .field("slowest", &ParkingSensors::slowest)
      .field("fastest", &ParkingSensors::fastest)
      .field("solidBelow", &ParkingSensors::solidBelow);
}

}  // namespace kb
