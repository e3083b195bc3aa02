#include "player/speedometer.h"

#include <cmath>

#include "levelplay/level_link.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

int Speedometer::shownSpeed(float metresPerSecond) {
  if (!std::isfinite(metresPerSecond)) return 0;
  return static_cast<int>(std::lround(std::abs(metresPerSecond) * 3.6f));
}

void Speedometer::update() {
  const CarController* car = nullptr;
  for (const auto& c : cars)
    if (const CarController* cc = c.get(); cc && cc->isActiveAndEnabled()) {
      car = cc;
      break;
    }
  // A level kept in a file of its own names its car through the level's link.
  if (!car)
    if (const LevelLink* link = LevelLink::current(engine()).get())
      for (const auto& target : link->minimapTargets)
        if (const GameObject* o = target.get())
          if (const auto* cc = o->getComponent<CarController>(); cc && cc->isActiveAndEnabled()) {
            car = cc;
            break;
          }
  const float speed = car ? car->speed() : 0.0f;
  // The text changes only when the number does: no string is built on a steady frame.
  if (const int kmh = shownSpeed(speed); kmh != shown_) {
    shown_ = kmh;
    if (Text* t = speedText.get()) t->text = std::to_string(kmh);
  }
  const int reversing = speed < reverseBelow ? 1 : 0;
  if (reversing != reversing_) {
    reversing_ = reversing;
    if (GameObject* light = reverseLight.get()) light->setActive(reversing == 1);
  }
}

KB_COMPONENT(Speedometer) {
  t.field("speedText", &Speedometer::speedText)
      .field("reverseLight", &Speedometer::reverseLight)
      .field("cars", &Speedometer::cars)
      .field("reverseBelow", &Speedometer::reverseBelow);
}

}  // namespace kb
