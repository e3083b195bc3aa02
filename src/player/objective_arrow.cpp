#include "player/objective_arrow.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {

// In the order a level asks for them: the car to get into, then the bay, then a zone.
const char* const kObjectiveTags[] = {"Drive", "Park", "Complete"};

// The camera that draws the world over the whole screen (the minimap has a corner of it).
const Camera* mainCamera(Engine& engine) {
  const Camera* best = nullptr;
  engine.forEachActive<Camera>([&](Camera* c) {
    if (c->viewportRect.z < 0.99f || c->viewportRect.w < 0.99f || c->orthographic) return;
    if (!best || c->depth >= best->depth) best = c;
  });
  return best;
}

}  // namespace

ObjectiveArrow::OnScreen ObjectiveArrow::project(glm::vec3 point, glm::vec3 eye, glm::vec3 forward,
                                                 glm::vec3 up, float fovDegrees, float aspect) {
  OnScreen s;
  const glm::vec3 f = glm::normalize(forward);
  const glm::vec3 r = glm::normalize(glm::cross(up, f));  // the screen's right (+X facing +Z)
  const glm::vec3 u = glm::cross(f, r);
  const glm::vec3 d = point - eye;
  const float z = glm::dot(d, f);
  s.ahead = z > 1e-3f;
  const float t = std::tan(glm::radians(fovDegrees) * 0.5f);
  const float depth = std::max(std::abs(z), 1e-3f);
  s.at = {glm::dot(d, r) / (depth * t * aspect), glm::dot(d, u) / (depth * t)};
  if (!s.ahead) s.at.y = -std::abs(s.at.y) - 1.0f;  // behind: down the screen, on its side
  return s;
}

void ObjectiveArrow::update() {
  GameObject* target = nullptr;
  for (const char* tag : kObjectiveTags) {
    if ((target = engine().findOneWithTag(tag))) break;
  }
  objective_ = Ref<GameObject>(target);
  const Camera* cam = mainCamera(engine());
  GameObject* a = arrow.get();
  if (!a) return;
  bool show = false;
  if (target && cam) {
    const glm::vec2 screen = engine().service<Input>().screenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
    const Transform& ct = cam->transform();
    const OnScreen s = project(target->transform().position(), ct.position(), ct.forward(), ct.up(),
                               cam->fieldOfView, aspect);
    show = !s.visible();
    if (show) {
      glm::vec2 way(s.at.x * aspect, s.at.y);
      if (glm::length(way) < 1e-4f) way = {0.0f, -1.0f};
      way = glm::normalize(way);
      if (auto* rect = a->getComponent<UiRect>()) rect->anchoredPosition = way * ringRadius;
      if (auto* image = a->getComponent<Image>())
        image->rotation = glm::degrees(std::atan2(way.x, way.y));  // clockwise from up
      if (Text* text = distanceText.get()) {
        // From whoever is looking for it: the car being driven, else the camera.
        glm::vec3 from = ct.position();
        engine().forEachActive<CarController>(
            [&](CarController* c) { from = c->transform().position(); });
        const glm::vec3 d = target->transform().position() - from;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%.0f m", std::sqrt(d.x * d.x + d.z * d.z));
        if (text->text != buf) text->text = buf;
      }
    }
  }
  if (a->activeSelf() != show) a->setActive(show);
}

KB_COMPONENT(ObjectiveArrow) {
  t.field("arrow", &ObjectiveArrow::arrow)
      .field("distanceText", &ObjectiveArrow::distanceText)
      .field("ringRadius", &ObjectiveArrow::ringRadius);
}

}  // namespace kb
