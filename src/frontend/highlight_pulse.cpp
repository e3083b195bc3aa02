/*
 * Rewrites the alpha of the object's CanvasGroup on every update, from the state of the Animator
 * beside it.
 */
#include "frontend/highlight_pulse.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/canvas.h"

namespace kb {

void HighlightPulse::update() {
  auto* group = gameObject().getComponent<CanvasGroup>();
  if (!group) return;
  auto* anim = gameObject().getComponent<Animator>();
  // Swings between 0.10 and 1.00; at the default speed of 2 the sine makes one full turn a second.
  group->alpha = anim && anim->enabled() ? 0.55f + 0.45f * std::sin(static_cast<float>(time().time) * speed * 3.14159f)
                                         : 0.0f;
}

KB_COMPONENT(HighlightPulse) { t.field("speed", &HighlightPulse::speed); }

}  // namespace kb
