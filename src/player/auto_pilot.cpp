#include "player/auto_pilot.h"

#include <cmath>

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/services/app_lifecycle.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle.h"

namespace kb {

namespace {
GameObject* active(const Ref<GameObject>& r) {
  GameObject* o = r.get();
  return o && o->activeInHierarchy() ? o : nullptr;
}
glm::vec2 flat(const glm::vec3& v) {
  return {v.x, v.z};
}
constexpr float kReverseLookAhead = 2.0f;  // backing up, the car follows its points closely
constexpr float kReverseSpeed = 1.5f;      // m/s

// Pure pursuit of a point by the rear axle while backing up: the steering that puts the axle on
// the arc through the point (`to`, from the axle) tangent to the direction of travel. Steering
// right in reverse turns the direction of travel left, hence the sign.
float reverseSteer(const Vehicle& vehicle, glm::vec2 travel, glm::vec2 to, float speed) {
  const VehicleDesc& d = vehicle.desc();
  const float reach = glm::length(to);
  if (reach < 0.1f) return 0.0f;
  const float sinAngle = (travel.y * to.x - travel.x * to.y) / reach;  // + : target to the right
  const float curvature = 2.0f * sinAngle / reach;
  const float wheel = std::atan(curvature * (d.frontAxle - d.rearAxle));
  const float fade = speed / d.steerFadeSpeed;
  const float lock = d.maxSteerAngle / (1.0f + fade * fade);
  return glm::clamp(-wheel / lock, -1.0f, 1.0f);
}
bool reversePoint(const GameObject& p) {
  return !p.name.empty() && p.name[0] == 'R';
}
// The middle of a space along the kerb, turned as the parked car stands: reversed into.
bool parallelPoint(const GameObject& p) {
  return !p.name.empty() && p.name[0] == 'P';
}

GameObject* firstButton(GameObject& o) {
  if (o.getComponent<Button>() && o.activeInHierarchy()) return &o;
  for (auto& c : o.children())
    if (GameObject* b = firstButton(*c)) return b;
  return nullptr;
}
}  // namespace

int autoplayExitCode(Engine& engine, int loopCode) {
  if (const auto* outcome = engine.findService<AutoplayOutcome>(); outcome && outcome->code >= 0)
    return outcome->code;
  if (loopCode != 0) return loopCode;
  engine.log().error("autoplay: the run ended before the level was completed or failed");
  return kAutoplayOutOfTime;
}

void AutoPilot::finish(int code, const std::string& text) {
  done_ = true;
  setDrive(0.0f, 0.0f, false);
  auto& out = engine().service<AutoplayOutcome>();
  out.code = code;
  out.text = text;
  log().plain(text);
  engine().requestQuit();
}

void AutoPilot::update() {
  if (done_) return;
  if (started_ < 0) {
    started_ = time().realTime;
    engine().service<AppLifecycle>().holdFocus();
  }
  gameManager* gm = gameManager::instance(engine()).get();
  if (!gm) return;
  if (level_ == 0) level_ = gm->LevelNumber + 1;
  const int level = level_;
  if (gm->IsCompleted) {
    setDrive(0.0f, 0.0f, true);
    // The dialog shows, and the progress is saved, five seconds after the completion began.
    // Parking swaps the level's content for its cut scene; a completion zone leaves it.
    const std::size_t played = static_cast<std::size_t>(level - 1);
    GameObject* content =
        played < gm->AllLevelsData.size() ? gm->AllLevelsData[played].Levels.get() : nullptr;
    const char* how =
        content && !content->activeSelf() ? "parked in the bay" : "reached the completion zone";
    for (int d : {1, 2})
      if (d < static_cast<int>(gm->Dialogs.size()) && gm->Dialogs[d] &&
          gm->Dialogs[d]->activeInHierarchy())
        return finish(kAutoplayCompleted, "autoplay: level " + std::to_string(level) +
                                              " completed (" + how + ", " +
                                              std::to_string(gm->HitCount) + " hits)");
    return;
  }
  if (gm->isGameOver)
    return finish(kAutoplayFailed, "autoplay: level " + std::to_string(level) +
                                       " failed: " + gameManager::failReasonLine(gm->failReason()));
  if (time().realTime - started_ > timeLimit)
    return finish(kAutoplayOutOfTime,
                  "autoplay: level " + std::to_string(level) + " not finished in time");
  if (gm->IsLastCutScene) return setDrive(0.0f, 0.0f, true);

  if (gm->Objective_Dialouge && gm->Objective_Dialouge->activeInHierarchy()) {
    // Let the objective be typed and read for a moment, as a player would, then press its button.
    if (objectiveSeen_ < 0) objectiveSeen_ = time().time;
    if (time().time - objectiveSeen_ > 1.0) pressObjectiveButton(*gm->Objective_Dialouge);
    return;
  }
  if (gm->LevelNumber < 0 || gm->LevelNumber >= static_cast<int>(gm->AllLevelsData.size())) return;
  GameObject* content = gm->AllLevelsData[gm->LevelNumber].Levels.get();
  if (!content) return;
  if (content != content_.get()) findParts(*content);
  walk(*content);
  drive(*content);
}

// Down on the button's centre for a couple of frames, then up: a click the interface sees as any.
void AutoPilot::pressObjectiveButton(GameObject& dialog) {
  auto& input = engine().service<Input>();
  GameObject* button = firstButton(dialog);
  if (!button) return;
  glm::vec2 centre(-1.0f);
  UiSystem& ui = engine().service<UiSystem>();
  for (const UiNode& n : ui.layout())
    if (n.object == button) centre = {n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
  if (centre.x < 0) return;  // not laid out yet
  // The layout is in drawing pixels, the pointer in the window's (they differ when the picture is
  // drawn at another size than the window, as for a screenshot).
  const glm::vec2 drawing = ui.screenSize(), window = input.screenSize();
  if (drawing.x > 0 && drawing.y > 0 && window.x > 0 && window.y > 0) centre *= window / drawing;
  ++pressFrames_;
  if (pressFrames_ == 1) input.injectPointer(centre, 0, true);
  if (pressFrames_ == 3) input.injectPointer(centre, 0, false);
  if (pressFrames_ >= 30) pressFrames_ = 0;  // the press did not land: try again
}

void AutoPilot::setDrive(float throttle, float steer, bool handBrake) {
  auto& vi = engine().service<VirtualInput>();
  vi.SetAxis("Vertical", throttle);
  vi.SetAxis("Horizontal", steer);
  if (handBrake != handBrakeHeld_) {
    if (handBrake)
      vi.SetButtonDown("HandBrake");
    else
      vi.SetButtonUp("HandBrake");
    handBrakeHeld_ = handBrake;
  }
}

// Looked up once per level: a steady frame of the driver builds no strings.
void AutoPilot::findParts(GameObject& level) {
  content_ = Ref<GameObject>(&level);
  player_ = Ref<GameObject>(level.findPath("Missions/OnFoot/Player"));
  car_ = Ref<GameObject>(level.findPath("Missions/Driving/Car"));
  walkRoute_ = Ref<GameObject>(level.findPath("AutoRoute/Walk"));
  driveRoute_ = Ref<GameObject>(level.findPath("AutoRoute/Drive"));
  pedestrians_ = Ref<GameObject>(level.findChild("Pedestrians"));
}

void AutoPilot::walk(GameObject&) {
  GameObject* player = active(player_);
  GameObject* route = walkRoute_.get();
  if (!player || !route || route->childCount() == 0) return;
  const int n = static_cast<int>(route->childCount());
  walkIndex_ = std::min(walkIndex_, n - 1);
  glm::vec2 to =
      flat(route->child(walkIndex_)->transform().position()) - flat(player->transform().position());
  if (glm::length(to) < 0.5f && walkIndex_ < n - 1) {
    ++walkIndex_;
    to = flat(route->child(walkIndex_)->transform().position()) -
         flat(player->transform().position());
  }
  const glm::vec2 dir = glm::length(to) > 1e-3f ? glm::normalize(to) : glm::vec2(0.0f);
  auto& vi = engine().service<VirtualInput>();
  vi.SetAxis("Horizontal", dir.x);
  vi.SetAxis("Vertical", dir.y);
}

// A pedestrian in the strip the car is about to drive through.
bool AutoPilot::someoneAhead(GameObject&, glm::vec2 pos, glm::vec2 heading) const {
  GameObject* peds = pedestrians_.get();
  if (!peds) return false;
  for (auto& p : peds->children()) {
    if (p->tag() != "Human" || !p->activeInHierarchy()) continue;
    const glm::vec2 rel = flat(p->transform().position()) - pos;
    const float along = glm::dot(rel, heading);
    const float across = std::abs(heading.x * rel.y - heading.y * rel.x);
    if (along > 0.0f && along < yieldDistance && across < 2.6f) return true;
  }
  return false;
}

void AutoPilot::drive(GameObject& level) {
  GameObject* carObj = active(car_);
  GameObject* route = driveRoute_.get();
  if (!carObj || !route || route->childCount() == 0) return;
  auto* car = carObj->getComponent<CarController>();
  if (!car) return;
  const int n = static_cast<int>(route->childCount());
  const glm::vec2 pos = flat(carObj->transform().position());
  auto point = [&](int i) { return flat(route->child(i)->transform().position()); };
  auto reversed = [&](int i) { return reversePoint(*route->child(i)); };
  // A stop point: the last one, or one after which the car changes direction.
  auto stopAt = [&](int i) { return i == n - 1 || reversed(i) != reversed(i + 1); };
  const float speed = car->speed();
  glm::vec2 travel = glm::normalize(flat(carObj->transform().forward()));
  // Backing up, the car is steered by its rear axle, which leads the way then: it pursues the
  // points where the axle stands when the car's centre is on a drive point, half a wheelbase
  // further along the way.
  const Vehicle* vehicle = car->vehicle();
  const float rearAxle = vehicle ? vehicle->desc().rearAxle : -1.4f;
  const glm::vec2 rear = pos + travel * rearAxle;
  auto axlePoint = [&](int i) {
    const glm::vec2 along = point(std::min(i + 1, n - 1)) - point(std::max(i - 1, 0));
    const float len = glm::length(along);
    return len > 1e-3f ? point(i) - along / len * rearAxle : point(i);
  };
  while (driveIndex_ < n - 1) {
    const glm::vec2 to = point(driveIndex_) - pos;
    const float d = glm::length(to);
    const bool back = reversed(driveIndex_);
    // A stop point is done once the car stands on it or just past it.
    const bool passed = d < 2.0f && glm::dot(back ? -travel : travel, to) < 0.0f;
    const bool done = stopAt(driveIndex_)
                          ? (d < 0.8f || passed) && std::abs(speed) < 0.3f
                          : (back ? glm::distance(axlePoint(driveIndex_), rear) < kReverseLookAhead
                                  : d < lookAhead);
    if (!done) break;
    if (stopAt(driveIndex_)) {
      const GameObject& p = *route->child(driveIndex_);
      log().plain("autoplay: stopped at " + p.name + " (" + std::to_string(pos.x) + ", " +
                  std::to_string(pos.y) + ")");
    }
    ++driveIndex_;
  }
  if (parallelPoint(*route->child(driveIndex_)) && vehicle)
    return parkParallel(*vehicle, *route, pos, travel, speed);
  const bool back = reversed(driveIndex_);
  const glm::vec2 target = point(driveIndex_);
  glm::vec2 heading = glm::normalize(flat(carObj->transform().forward()));
  if (back) heading = -heading;
  const glm::vec2 to = target - pos;
  const float dist = glm::length(to);
  // Signed angle from the direction of travel to the target: positive is to the right (+X of +Z).
  const float cross = heading.y * to.x - heading.x * to.y;
  const float angle = glm::degrees(std::atan2(cross, glm::dot(heading, to)));
  float steer = glm::clamp(angle / 25.0f, -1.0f, 1.0f);
  if (back && vehicle) steer = reverseSteer(*vehicle, heading, axlePoint(driveIndex_) - rear, speed);
  const bool stopping = stopAt(driveIndex_);
  const float remaining = stopping ? dist : lookAhead + 1.0f;
  float wanted = std::min(back ? kReverseSpeed : cruiseSpeed, 0.6f + 0.5f * remaining);
  if (std::abs(angle) > 20.0f) wanted = std::min(wanted, 3.5f);
  if (someoneAhead(level, pos, heading)) wanted = 0.0f;  // let them cross, as a careful driver does
  // At a stop point: stand on the brake once there or past it.
  const bool arrived = stopping && (dist < 0.35f || (dist < 2.0f && glm::dot(heading, to) < 0.0f));
  if (arrived) {
    const bool rolling = std::abs(speed) > 0.3f;
    if (stoppedSince_ < 0 && !rolling) stoppedSince_ = time().time;
    setDrive(rolling ? (speed > 0 ? -0.6f : 0.6f) : 0.0f, 0.0f, !rolling);
    return;
  }
  stoppedSince_ = -1.0;
  if (back) wanted = -wanted;
  const float throttle = glm::clamp((wanted - speed) * 0.6f, -1.0f, 1.0f);
  setDrive(throttle, steer, false);
}

void AutoPilot::parkParallel(const Vehicle& vehicle, GameObject& route, glm::vec2 pos,
                             glm::vec2 forward, float speed) {
  GameObject& space = *route.child(driveIndex_);
  if (!parking_) {
    const glm::vec2 lane = flat(route.child(std::max(driveIndex_ - 1, 0))->transform().position());
    parking_.emplace(flat(space.transform().position()), flat(space.transform().forward()), lane);
  }
  const ParallelParking::Command c = parking_->update(vehicle.desc(), pos, forward, speed);
  if (c.hold) {
    const bool rolling = std::abs(speed) > 0.1f;
    setDrive(rolling ? (speed > 0 ? -0.6f : 0.6f) : 0.0f, 0.0f,
             !rolling && parking_->step() == ParallelParking::Step::Done);
    return;
  }
  setDrive(glm::clamp((c.speed - speed) * 0.8f, -1.0f, 1.0f), c.steer, false);
}

KB_COMPONENT(AutoPilot) {
  t.field("timeLimit", &AutoPilot::timeLimit)
      .field("cruiseSpeed", &AutoPilot::cruiseSpeed)
      .field("lookAhead", &AutoPilot::lookAhead)
      .field("yieldDistance", &AutoPilot::yieldDistance);
}

}  // namespace kb
