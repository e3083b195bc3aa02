/*
 * Shows the parking sensors' front and rear distances as two panels, each with a coloured bar and
 * a text. Every update reads the active sensors afresh and passes each end through the same
 * helper, which hides the panel when nothing is in range.
 */
#include "player/sensor_bar.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "player/parking_sensors.h"

namespace kb {

namespace {

void showEnd(GameObject* panel, Image* fill, Text* text, float distance, float range,
             const char* name) {
  const bool show = distance < range;
  if (panel && panel->activeSelf() != show) panel->setActive(show);
  if (!show) return;
  // Fuller means nearer, with a 5% sliver kept at the edge of range. At 0.5 m of 2 m it is 0.75,
  // which gives red 1 and green 0.5: amber.
  const float near = std::clamp(1.0f - distance / range, 0.05f, 1.0f);
  if (fill) {
    fill->setFillAmount(near);
    // Green far off, amber, then red close up; the length of the bar says as much.
    fill->color =
        Color::rgb(std::min(1.0f, 2.0f * near), std::min(1.0f, 2.0f * (1.0f - near)), 0.1f);
  }
  if (text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %.1f m", name, distance);
    if (text->text != buf) text->text = buf;
  }
}

}  // namespace

void SensorBar::update() {
  const ParkingSensors* sensors = nullptr;
  engine().forEachActive<ParkingSensors>([&](ParkingSensors* s) { sensors = s; });
  // Without sensors, range 0 and distance 1e9 hide both panels, and the helper returns before it
  // divides by range.
  const float range = sensors ? sensors->range : 0.0f;
  showEnd(frontPanel.get(), frontFill.get(), frontText.get(), sensors ? sensors->front() : 1e9f,
          range, "FRONT");
  showEnd(rearPanel.get(), rearFill.get(), rearText.get(), sensors ? sensors->rear() : 1e9f, range,
          "REAR");
}

KB_COMPONENT(SensorBar) {
  t.field("frontPanel", &SensorBar::frontPanel)
      .field("rearPanel", &SensorBar::rearPanel)
      .field("frontFill", &SensorBar::frontFill)
      .field("rearFill", &SensorBar::rearFill)
      .field("frontText", &SensorBar::frontText)
      .field("rearText", &SensorBar::rearText);
}

}  // namespace kb
