#include "actors/ai_look.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

using namespace kb;

void AILook::update() {
  if (target) {
    Transform& t = transform();
    const glm::vec3 to = target->transform().position() - t.position();
    if (glm::length(to) > 1e-6f) {
      const glm::quat wanted = lookRotation(to);
      glm::quat from = t.rotation();
      if (glm::dot(from, wanted) < 0) from = -from;  // blend the short way round
      t.setRotation(
          glm::normalize(glm::mix(from, wanted, std::min(1.0f, 3.0f * time().deltaTime))));
    }
    if (time().time > timeAIattack + 3.0) target = Ref<GameObject>();
    return;
  }
  choose();
}

void AILook::choose() {
  const glm::vec3 self = transform().position();
  for (const std::string& tag : TargetTag) {
    // Each tag starts its own search, so the last tag that has objects decides; the first of
    // equally near ones (in the engine's order of the tag's objects) wins.
    float best = 2147483648.0f;
    for (GameObject* o : engine().taggedObjects(tag)) {
      const float d = glm::distance(o->transform().position(), self);
      if (d < best) {
        target = Ref<GameObject>(o);
        timeAIattack = static_cast<float>(time().time);
        best = d;
      }
    }
  }
}

KB_COMPONENT(AILook) {
  t.field("TargetTag", &AILook::TargetTag)
      .field("target", &AILook::target)
      .field("timeAIattack", &AILook::timeAIattack);
}
