/*
 * Turns game time into a wave between 0 and 1 and writes it, each frame, into whichever of four
 * visual components the object carries. An object with none of them is left as it is.
 */
#include "actors/flasher.h"

#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"

namespace kb {

float flasher::pulse(double gameTime, float speed) {
  // With speed 2 at time 0.75 the phase is 1.5 and the pulse 0.5. fmod keeps the sign of its first
  // operand, so a negative phase is raised by 2 before it is folded.
  const double phase = std::fmod(gameTime * speed, 2.0);
  return static_cast<float>(1.0 - std::abs((phase < 0 ? phase + 2.0 : phase) - 1.0));
}

Color flasher::lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color flasher::warningColour(float p) {
  return lerp(Color::rgb(1, 0, 0), Color::rgb(1, 235 / 255.0f, 4 / 255.0f), p);
}

void flasher::update() {
  const float p = pulse(time().time, speed);
  if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->color = spriteColour(p);
  if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setColor(warningColour(p));
  if (auto* light = gameObject().getComponent<Light>()) light->color = warningColour(p);
  if (auto* group = gameObject().getComponent<CanvasGroup>()) group->alpha = groupAlpha(p);
}

KB_COMPONENT(flasher) {
  t.field("speed", &flasher::speed).field("col1", &flasher::col1).field("col2", &flasher::col2);
}

}  // namespace kb
