/*
 * Watches each listed body every update, remembering its last settled place inside the box and
 * returning it there once it is outside. The samples in tracked_ match bodies by index. Inactive
 * bodies are neither sampled nor moved.
 */
#include "levelplay/play_area.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {
constexpr double kSampleSeconds = 0.5;
constexpr float kSettledVerticalSpeed = 1.5f;  // m/s: not flying, not falling
}  // namespace

// Enabling forgets earlier samples, so a place from a previous run is not reused.
void PlayArea::onEnable() {
  tracked_.assign(bodies.size(), Tracked{});
}

bool PlayArea::contains(glm::vec3 p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
         p.z <= max.z;
}

void PlayArea::update() {
  // A change in the number of bodies shifts the indices, so all samples are dropped rather than
  // matched to the wrong body.
  if (tracked_.size() != bodies.size()) tracked_.assign(bodies.size(), Tracked{});
  const double now = time().time;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    GameObject* body = bodies[i].get();
    if (!body || !body->activeInHierarchy()) continue;
    Tracked& t = tracked_[i];
    const glm::vec3 p = body->transform().position();
    if (!contains(p)) {
      putBack(*body, t);
      continue;
    }
    // sampled starts at -1, so at time 0 the difference is already 1 and the first sample need not
    // wait. An unsettled body does not update sampled, so it is tried again on the next update.
    if (now - t.sampled < kSampleSeconds) continue;
    // A body with neither controller counts as settled; if it has both, the walker's answer
    // replaces the car's.
    bool settled = true;
    if (auto* car = body->getComponent<CarController>())
      settled = std::abs(car->velocity().y) < kSettledVerticalSpeed;
    if (auto* walker = body->getComponent<CharacterController>()) settled = walker->isGrounded();
    if (!settled) continue;
    t.safe = p;
    t.rotation = body->transform().rotation();
    t.sampled = now;
    t.known = true;
  }
}

// A remembered place is raised by 0.3 to clear the ground. With the default box and no sample, the
// body goes to (0, -4, 0), unrotated. The sample is kept, so leaving again at once returns it to
// the same place.
void PlayArea::putBack(GameObject& body, Tracked& t) {
  const glm::vec3 from = body.transform().position();
  // Never seen inside: the middle of the area's floor is the only safe place known.
  const glm::vec3 to =
      t.known ? t.safe + glm::vec3(0.0f, 0.3f, 0.0f)
              : glm::vec3((min.x + max.x) * 0.5f, min.y + 1.0f, (min.z + max.z) * 0.5f);
  body.transform().setPosition(to);
  body.transform().setRotation(t.known ? t.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // This comes after both position and rotation are set, because the car is reset from the
  // transform.
  if (auto* car = body.getComponent<CarController>()) car->resetToTransform();
  // A long body name is cut off by snprintf at the buffer's size, which shortens the log line.
  char line[200];
  std::snprintf(
      line, sizeof line,
      "PlayArea: %s left the playable area at (%.1f, %.1f, %.1f); put back at (%.1f, %.1f, %.1f)",
      body.name.c_str(), from.x, from.y, from.z, to.x, to.y, to.z);
  log().plain(line);
}

KB_COMPONENT(PlayArea) {
  t.field("min", &PlayArea::min).field("max", &PlayArea::max).field("bodies", &PlayArea::bodies);
}

}  // namespace kb
