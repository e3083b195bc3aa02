#include "levelplay/check_triggers.h"

#include <algorithm>
#include <cmath>

#include "levelplay/game_manager.h"
#include "levelplay/mission_controller.h"
#include "levelplay/parking_bay.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {
constexpr float kParkWait = 1.5f;
constexpr float kZoneWait = 1.0f;
constexpr float kCooldown = 2.0f;
// A contact counts as a hit from this closing speed (m/s, about 5 km/h): scraping along a wall
// or nudging a bumper at walking pace is not one.
constexpr float kHitSpeed = 1.5f;
// Anything whose top is at most this far above the ground under the wheels is a kerb or a step
// the wheels climb, not an obstacle.
constexpr float kKerbHeight = 0.3f;

gameManager* levelController(Engine& engine) {
  gameManager* gm = gameManager::instance(engine).get();
  if (!gm) engine.log().error("CheckTriggers: no gameManager in this scene");
  return gm;
}

void deactivateParent(const Ref<GameObject>& zone) {
  if (GameObject* z = zone.get())
    if (GameObject* marker = z->parent()) marker->setActive(false);
}
}  // namespace

void CheckTriggers::onTriggerEnter(const Contact& col) {
  const std::string& tag = col.otherTag;
  if (tag == "Human") {
    GameObject* pedestrian = col.otherObject.get();
    Animator* anim = pedestrian ? pedestrian->getComponentInChildren<Animator>() : nullptr;
    if (anim)
      anim->SetBool("IsDie", true);
    else
      log().error("CheckTriggers: the pedestrian " +
                  (pedestrian ? pedestrian->path() : std::string("?")) + " has no Animator");
    if (gameManager* gm = levelController(engine())) gm->FailLevel(FailReason::Pedestrian);
  } else if (tag == "Park") {
    // Only the car parks, and one watch per bay is enough however often the car re-enters it.
    if (!gameObject().getComponent<CarController>()) return;
    if (watchedBay_ && watchedBay_.get() == col.otherObject.get()) return;
    watchedBay_ = col.otherObject;
    startRoutine(WaitToPark(col.otherObject));
  } else if (tag == "Complete") {
    startRoutine(Completed(col.otherObject));
  } else if (tag == "Drive") {
    startRoutine(EnterCar(col.otherObject));
  }
}

// Watches the car from its entry into a bay's volume until it has stood inside the lines long
// enough, or has driven well away (a later entry watches again), or the level is over.
Routine CheckTriggers::WaitToPark(Ref<GameObject> zone) {
  GameObject* volume = zone.get();
  ParkingBay* bay = nullptr;
  if (volume) bay = volume->parent() ? volume->parent()->getComponent<ParkingBay>() : nullptr;
  if (volume && !bay) bay = volume->getComponent<ParkingBay>();
  if (!bay)
    log().error("CheckTriggers: the bay " + (volume ? volume->path() : std::string("?")) +
                " has no ParkingBay; the car need only stop in it");
  const Ref<ParkingBay> lines(bay);  // held across frames: checked before each use
  const bool hasLines = bay != nullptr;
  auto* car = gameObject().getComponent<CarController>();
  if (!car) co_return;
  const glm::vec2 footprint(car->size.x, car->size.z);
  const float restSpeed = bay ? bay->restSpeed : 1.0f;
  const float restSeconds = bay ? bay->restSeconds : 0.5f;
  const float leaveDistance = (bay ? bay->length : 6.0f) + footprint.y + 2.0f;
  float resting = 0.0f;
  while (true) {
    co_await NextFrame{};
    volume = zone.get();
    bay = lines.get();
    car = gameObject().getComponent<CarController>();
    gameManager* gm = gameManager::instance(engine()).get();
    if (!volume || !volume->activeInHierarchy() || !gm || !car || (hasLines && !bay)) break;
    if (gm->phase() != LevelPhase::Playing && gm->phase() != LevelPhase::Briefing &&
        gm->phase() != LevelPhase::Paused)
      break;
    const glm::vec3 pos = transform().position();
    const glm::vec3 centre = bay ? bay->transform().position() : volume->transform().position();
    if (glm::distance(glm::vec2(pos.x, pos.z), glm::vec2(centre.x, centre.z)) > leaveDistance)
      break;
    const glm::vec3 v = car->velocity();
    const bool still = glm::length(glm::vec2(v.x, v.z)) < restSpeed;
    const bool inside = !bay || bay->holds(pos, transform().forward(), footprint);
    resting = still && inside ? resting + time().deltaTime : 0.0f;
    if (resting >= restSeconds) {
      watchedBay_ = Ref<GameObject>();
      startRoutine(Parked(zone));
      co_return;
    }
  }
  watchedBay_ = Ref<GameObject>();
}

// The goal counts from the moment the car stands parked: time running out or a failure during
// the wait no longer fails the level.
Routine CheckTriggers::Parked(Ref<GameObject> zone) {
  gameManager* gm = levelController(engine());
  if (!gm || !gm->BeginParking()) co_return;
  gm->startFade();
  gm->OnParkedImg();
  co_await WaitForSeconds{kParkWait};
  deactivateParent(zone);
  if ((gm = gameManager::instance(engine()).get())) gm->OnPark();
}

Routine CheckTriggers::Completed(Ref<GameObject> zone) {
  gameManager* gm = levelController(engine());
  if (!gm || !gm->BeginParking()) co_return;
  gm->OnParkedImg();
  gm->startFade();
  co_await WaitForSeconds{kZoneWait};
  deactivateParent(zone);
  if ((gm = gameManager::instance(engine()).get())) gm->OnLevelComplete();
}

// Stops the walk, turns the character side-on to the car (the getting-in clip steps into a car
// on its left and sits down) and starts the getting-in state. The state comes before the gait's
// in the walker's list, so it plays once the stopped character's walk has faded out.
void CheckTriggers::beginGettingIn() {
  if (Component* control = walkControl.get()) control->setEnabled(false);
  if (GameObject* target = car.get()) {
    const glm::vec3 from = transform().position();
    const glm::vec3 to = target->transform().position() - from;
    // Facing this way, x to the right, the car lies to the left.
    const glm::vec3 facing(to.z, 0.0f, -to.x);
    if (glm::length(facing) > 0.1f) transform().lookAt(from + facing);
  }
  if (auto* anim = gameObject().getComponentInChildren<Animator>())
    anim->SetBool(getInParameter, true);
}

Routine CheckTriggers::EnterCar(Ref<GameObject> zone) {
  if (gameManager* gm = levelController(engine())) gm->startFade();
  beginGettingIn();
  co_await WaitForSeconds{kZoneWait};
  MissionController* missions = MissionController::instance(engine()).get();
  if (!missions) {
    log().error("CheckTriggers: no MissionController in this scene");
    co_return;
  }
  missions->MissionNum += 1;
  gameObject().setActive(false);  // the on-foot character leaves play; later entries are dropped
  deactivateParent(zone);
  missions->OnMissionStart();
}

void CheckTriggers::onDisable() {
  // After a disable the same bay can be watched again; a leftover reference would make
  // onTriggerEnter drop the next entry.
  watchedBay_ = Ref<GameObject>();
}

bool CheckTriggers::countsAsHit(const Contact& col, const CarController& car) const {
  if (col.otherTag == "Human") return false;  // a pedestrian fails the level through its trigger
  const glm::vec3 n = col.normal;
  const float closing = glm::length(n) > 0.5f ? std::abs(glm::dot(col.relativeVelocity, n))
                                              : glm::length(col.relativeVelocity);
  if (closing < kHitSpeed) return false;
  const auto* other = dynamic_cast<const Collider*>(col.otherCollider.get());
  const Vehicle* v = car.vehicle();
  if (other && v && other->body() != BodyId::None) {
    float ground = transform().position().y;
    for (std::size_t i = 0; i < v->wheelCount(); ++i)
      ground = std::min(ground, v->wheel(i).position.y - v->desc().wheelRadius);
    const float top = engine().service<PhysicsSystem>().world().bounds(other->body()).second.y;
    if (top <= ground + kKerbHeight) return false;
  }
  return true;
}

void CheckTriggers::onCollisionEnter(const Contact& col) {
  const CarController* car = gameObject().getComponent<CarController>();
  if (!car || IsCollide || !countsAsHit(col, *car)) return;
  if (GameObject* other = col.otherObject.get())
    log().plain("CheckTriggers: the car hit " + other->path());
  if (gameManager* gm = levelController(engine())) gm->OnHit();
  startRoutine(Collide());
}

// While IsCollide is set, onCollisionEnter returns early, so several contacts from one crash
// within 2 s count as a single hit.
Routine CheckTriggers::Collide() {
  IsCollide = true;
  co_await WaitForSeconds{kCooldown};
  IsCollide = false;
}

KB_COMPONENT(CheckTriggers) {
  t.field("IsCollide", &CheckTriggers::IsCollide)
      .field("car", &CheckTriggers::car)
      .field("walkControl", &CheckTriggers::walkControl)
      .field("getInParameter", &CheckTriggers::getInParameter)
      .op("Collide", &CheckTriggers::Collide);
}

}  // namespace kb
