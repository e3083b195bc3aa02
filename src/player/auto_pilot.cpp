#include "player/auto_pilot.h"

#include <cmath>

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {
GameObject* activeChild(GameObject& level, std::string_view path) {
  GameObject* o = level.findPath(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}
glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }
}  // namespace

void AutoPilot::finish(int code, const std::string& text) {
  done_ = true;
  auto& out = engine().service<AutoplayOutcome>();
  out.code = code;
  out.text = text;
  log().plain(text);
  engine().requestQuit();
}

void AutoPilot::update() {
  if (done_) return;
  if (started_ < 0) started_ = time().time;
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  if (level_ == 0) level_ = gm->LevelNumber + 1;
  const int level = level_;
  if (gm->IsCompleted) {
    // The dialog shows, and the progress is saved, five seconds after the completion began.
    for (int d : {1, 2})
      if (d < static_cast<int>(gm->Dialogs.size()) && gm->Dialogs[d] && gm->Dialogs[d]->activeInHierarchy())
        return finish(0, "autoplay: level " + std::to_string(level) + " completed (" +
                             std::to_string(gm->HitCount) + " hits)");
    return;
  }
  if (gm->isGameOver) return finish(1, "autoplay: level " + std::to_string(level) + " failed");
  if (time().time - started_ > timeLimit)
    return finish(3, "autoplay: level " + std::to_string(level) + " not finished in time");

  if (gm->Objective_Dialouge && gm->Objective_Dialouge->activeInHierarchy()) {
    // Let the objective be typed and read for a moment, as a player would, then confirm it.
    if (objectiveSeen_ < 0) objectiveSeen_ = time().time;
    if (time().time - objectiveSeen_ > 1.0) gm->OK_Objective();
    return;
  }
  if (gm->LevelNumber < 0 || gm->LevelNumber >= static_cast<int>(gm->AllLevelsData.size())) return;
  GameObject* content = gm->AllLevelsData[gm->LevelNumber].Levels.get();
  if (!content) return;
  walk(*content);
  drive(*content);
}

void AutoPilot::walk(GameObject& level) {
  auto& vi = engine().service<VirtualInput>();
  GameObject* player = activeChild(level, "Missions/OnFoot/Player");
  GameObject* route = level.findPath("AutoRoute/Walk");
  if (!player || !route || route->childCount() == 0) return;
  const int n = static_cast<int>(route->childCount());
  walkIndex_ = std::min(walkIndex_, n - 1);
  glm::vec2 to = flat(route->child(walkIndex_)->transform().position()) - flat(player->transform().position());
  if (glm::length(to) < 0.5f && walkIndex_ < n - 1) {
    ++walkIndex_;
    to = flat(route->child(walkIndex_)->transform().position()) - flat(player->transform().position());
  }
  const glm::vec2 dir = glm::length(to) > 1e-3f ? glm::normalize(to) : glm::vec2(0.0f);
  vi.SetAxis("Horizontal", dir.x);
  vi.SetAxis("Vertical", dir.y);
}

void AutoPilot::drive(GameObject& level) {
  GameObject* carObj = activeChild(level, "Missions/Driving/Car");
  GameObject* route = level.findPath("AutoRoute/Drive");
  if (!carObj || !route || route->childCount() == 0) return;
  auto& vi = engine().service<VirtualInput>();
  vi.SetAxis("Horizontal", 0.0f);
  vi.SetAxis("Vertical", 0.0f);
  auto* car = carObj->getComponent<CarController>();
  if (!car) return;
  const int n = static_cast<int>(route->childCount());
  const glm::vec2 pos = flat(carObj->transform().position());
  auto point = [&](int i) { return flat(route->child(i)->transform().position()); };
  while (driveIndex_ < n - 1 && glm::distance(point(driveIndex_), pos) < lookAhead) ++driveIndex_;
  const glm::vec2 target = point(driveIndex_);
  const glm::vec2 fwd = glm::normalize(flat(carObj->transform().forward()));
  const glm::vec2 to = target - pos;
  const float dist = glm::length(to);
  // Signed angle from the car's heading to the target: positive is to the right (+X of +Z).
  const float cross = fwd.y * to.x - fwd.x * to.y;
  const float angle = glm::degrees(std::atan2(cross, glm::dot(fwd, to)));
  const float steer = glm::clamp(angle / 25.0f, -1.0f, 1.0f);
  const float remaining = driveIndex_ == n - 1 ? dist : lookAhead + 1.0f;
  float wanted = std::min(cruiseSpeed, 1.0f + 0.6f * remaining);
  if (std::abs(angle) > 20.0f) wanted = std::min(wanted, 4.0f);
  const float speed = car->speed();
  if (driveIndex_ == n - 1 && dist < 1.0f) {
    car->setDriverOverride(true, speed > 0.4f ? -0.6f : 0.0f, 0.0f, speed <= 0.4f);
    return;
  }
  const float throttle = glm::clamp((wanted - speed) * 0.6f, -1.0f, 1.0f);
  car->setDriverOverride(true, throttle, steer, false);
}

KB_COMPONENT(AutoPilot) {
  t.field("timeLimit", &AutoPilot::timeLimit)
      .field("cruiseSpeed", &AutoPilot::cruiseSpeed)
      .field("lookAhead", &AutoPilot::lookAhead);
}

}  // namespace kb
