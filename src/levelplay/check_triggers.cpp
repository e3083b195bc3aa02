#include "levelplay/check_triggers.h"

#include "levelplay/game_manager.h"
#include "levelplay/mission_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {
constexpr float kParkWait = 1.5f;
constexpr float kZoneWait = 1.0f;
constexpr float kCooldown = 2.0f;

gameManager* levelController(Log& log) {
  gameManager* gm = gameManager::instance.get();
  if (!gm) log.error("CheckTriggers: no gameManager in this scene");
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
      log().error("CheckTriggers: the pedestrian " + (pedestrian ? pedestrian->path() : std::string("?")) +
                  " has no Animator");
    if (gameManager* gm = levelController(log())) gm->OnLevelFail();
  } else if (tag == "Park") {
    startRoutine(Parked(col.otherObject));
  } else if (tag == "Complete") {
    startRoutine(Completed(col.otherObject));
  } else if (tag == "Drive") {
    startRoutine(EnterCar(col.otherObject));
  }
}

// The goal counts from the moment the car enters it: time running out or a failure during the
// wait no longer fails the level.
Routine CheckTriggers::Parked(Ref<GameObject> zone) {
  gameManager* gm = levelController(log());
  if (!gm) co_return;
  gm->startFade();
  gm->OnParkedImg();
  gm->IsLastCutScene = true;
  co_await WaitForSeconds{kParkWait};
  deactivateParent(zone);
  if (!(gm = gameManager::instance.get())) co_return;
  gm->IsLastCutScene = true;
  gm->OnPark();
}

Routine CheckTriggers::Completed(Ref<GameObject> zone) {
  gameManager* gm = levelController(log());
  if (!gm) co_return;
  gm->OnParkedImg();
  gm->startFade();
  gm->IsLastCutScene = true;
  co_await WaitForSeconds{kZoneWait};
  deactivateParent(zone);
  if ((gm = gameManager::instance.get())) gm->OnLevelComplete();
}

Routine CheckTriggers::EnterCar(Ref<GameObject> zone) {
  if (gameManager* gm = levelController(log())) gm->startFade();
  co_await WaitForSeconds{kZoneWait};
  MissionController* missions = MissionController::instance.get();
  if (!missions) {
    log().error("CheckTriggers: no MissionController in this scene");
    co_return;
  }
  missions->MissionNum += 1;
  gameObject().setActive(false);  // the on-foot character leaves play; later entries are dropped
  deactivateParent(zone);
  missions->OnMissionStart();
}

void CheckTriggers::onCollisionEnter(const Contact&) {
  if (!gameObject().getComponent<CarController>() || IsCollide) return;
  if (gameManager* gm = levelController(log())) gm->OnHit();
  startRoutine(Collide());
}

Routine CheckTriggers::Collide() {
  IsCollide = true;
  co_await WaitForSeconds{kCooldown};
  IsCollide = false;
}

KB_COMPONENT(CheckTriggers) { t.field("IsCollide", &CheckTriggers::IsCollide).op("Collide", &CheckTriggers::Collide); }

}  // namespace kb
