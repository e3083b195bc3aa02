#include "actors/fall_on_die.h"

#include "actors/way_points.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

void FallOnDie::update() {
  auto* anim = gameObject().getComponent<Animator>();
  if (!anim || !anim->GetBool("IsDie") || down_) return;
  if (auto* walk = gameObject().getComponent<WayPoints>()) walk->setEnabled(false);
  // A body with a skeleton plays its own fall-over clip; a rigid one is tipped over.
  if (anim->avatarData() && anim->avatarData()->clip("Die")) {
    down_ = true;
    return;
  }
  const float step = std::min(time().deltaTime, fallSeconds - fallen_);
  transform().rotate({1, 0, 0}, 90.0f * step / fallSeconds, Space::Self);
  fallen_ += step;
  down_ = fallen_ >= fallSeconds - 1e-6f;
}

KB_COMPONENT(FallOnDie) {
  t.field("fallSeconds", &FallOnDie::fallSeconds);
}

}  // namespace kb
