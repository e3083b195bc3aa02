/*
 * Each frame looks for a standing car in a bay whose lines are near, gets a hint for it from
 * BayLines, and shows it on the HUD panel once the hint has been wanted long enough. Car, bay and
 * hint are looked up afresh every time; only stopped_, the seconds counted so far, carries over
 * between frames.
 */
#include "levelplay/parking_hint.h"

#include <cmath>

#include "levelplay/bay_lines.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {

// Whether the car's middle stands within the bay's lines (a little beyond them to the sides).
bool inBay(const ParkingBay& bay, glm::vec3 carPosition) {
  const Transform& t = bay.transform();
  const glm::vec3 d = carPosition - t.position();
  const glm::vec3 f = t.forward();
  // The tiny x offset keeps normalize from dividing by zero when the marker's forward points
  // straight up or down.
  const glm::vec2 fwd = glm::normalize(glm::vec2(f.x, f.z) + glm::vec2(1e-6f, 0.0f));
  const glm::vec2 right(fwd.y, -fwd.x);
  const glm::vec2 off(d.x, d.z);
  // With the default 2.8 by 5.6 bay the middle may be up to 2.8 m along and 1.9 m to either side.
  return std::abs(glm::dot(off, fwd)) < bay.length * 0.5f &&
         std::abs(glm::dot(off, right)) < bay.width * 0.5f + 0.5f;
}

}  // namespace

void ParkingHint::update() {
  const CarController* car = nullptr;
  engine().forEachActive<CarController>([&](CarController* c) { car = c; });
  std::string hint;
  if (car && std::abs(car->speed()) < stillSpeed) {
    engine().forEachActive<BayLines>([&](BayLines* lines) {
      const ParkingBay* bay = lines->gameObject().getComponent<ParkingBay>();
      // The first bay to give a hint wins; those visited later are skipped.
      if (!bay || !lines->near() || !hint.empty()) return;
      const Transform& t = car->transform();
      if (inBay(*bay, t.position()))
        hint = BayLines::hintFor(*bay, lines->shown(), t.position(), t.forward());
    });
  }
  // An empty hint restarts the count, so at the default delay of 0.6 a car that moves off after
  // 0.5 s starts again from zero. Unscaled time keeps counting while timeScale is 0.
  stopped_ = hint.empty() ? 0.0f : stopped_ + time().unscaledDeltaTime;
  const bool show = stopped_ >= delay;
  if (Text* text = label.get(); text && show && text->text != hint) text->text = hint;
  if (GameObject* p = panel.get(); p && p->activeSelf() != show) p->setActive(show);
}

KB_COMPONENT(ParkingHint) {
  t.field("panel", &ParkingHint::panel)
      .field("label", &ParkingHint::label)
      .field("delay", &ParkingHint::delay)
      .field("stillSpeed", &ParkingHint::stillSpeed);
}

}  // namespace kb
