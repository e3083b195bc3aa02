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
  // One captured reference keeps the visitor inside std::function's small buffer: no allocation.
  struct Search {
    AILook& look;
    glm::vec3 self;
    float now;
    const std::string* tag = nullptr;
    float best = 0.0f;
  } search{*this, transform().position(), static_cast<float>(time().time)};
  for (const std::string& tag : TargetTag) {
    // Each tag starts its own search, so the last tag that has objects decides; objects come in
    // the scene's order, and the first of equally near ones wins.
    search.tag = &tag;
    search.best = 2147483648.0f;
    engine().forEachObject([&search](GameObject& o) {
      if (o.tag != *search.tag || !o.activeInHierarchy()) return;
      const float d = glm::distance(o.transform().position(), search.self);
      if (d < search.best) {
        search.look.target = Ref<GameObject>(&o);
        search.look.timeAIattack = search.now;
        search.best = d;
      }
    });
  }
}

KB_COMPONENT(AILook) {
  t.field("TargetTag", &AILook::TargetTag)
      .field("target", &AILook::target)
      .field("timeAIattack", &AILook::timeAIattack);
}
