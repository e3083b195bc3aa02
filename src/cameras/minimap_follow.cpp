/*
 * Puts the camera above the first target in list order that exists and is active in the hierarchy;
 * with none, it stays where it was.
 */
#include "cameras/minimap_follow.h"

#include "platform/core/type_builder.h"

namespace kb {

void MinimapFollow::lateUpdate() {
  for (auto& t : targets) {
    if (!t || !t->activeInHierarchy()) continue;
    const glm::vec3 p = t->transform().position();
    transform().setPosition({p.x, p.y + height, p.z});
    transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down, north up
    return;
  }
}

KB_COMPONENT(MinimapFollow) { t.field("targets", &MinimapFollow::targets).field("height", &MinimapFollow::height); }

}  // namespace kb
