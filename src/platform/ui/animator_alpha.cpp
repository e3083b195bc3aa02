/*
 * Fades a CanvasGroup along half a sine wave while the named Animator state plays, and writes 0 at
 * other times.
 */
#include "platform/ui/animator_alpha.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/canvas.h"

namespace kb {

void AnimatorAlpha::update() {
  auto* anim = gameObject().getComponent<Animator>();
  auto* group = gameObject().getComponent<CanvasGroup>();
  if (!anim || !group) return;
  float alpha = 0.0f;
  if (anim->currentState() == state) {
    // States with zero duration are skipped, avoiding a division by zero. Halfway through,
    // sin(pi/2) gives the full peak.
    for (const AnimatorState& s : anim->states)
      if (s.name == state && s.duration > 0.0f)
        alpha =
            peak * std::sin(3.14159265f * std::clamp(anim->stateTime() / s.duration, 0.0f, 1.0f));
  }
  group->alpha = alpha;
}

KB_COMPONENT(AnimatorAlpha) {
  t.field("state", &AnimatorAlpha::state).field("peak", &AnimatorAlpha::peak);
}

}  // namespace kb
