/*
 * Keeps the level's missions as a list of this object's children and switches from one to the
 * next. onStart rebuilds the list and, on a retry, jumps to the last mission; a normal start
 * activates nothing here and leaves progress to callers of OnMissionStart.
 */
#include "levelplay/mission_controller.h"

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace kb {

Ref<MissionController>& MissionController::instance(Engine& engine) {
  return engine.instance<MissionController>();
}

void MissionController::onStart() {
  if (Ref<MissionController>& first = instance(engine()); !first)
    first = Ref<MissionController>(this);
  // The children replace whatever the bound field held, so their order decides the mission
  // numbers.
  Missions.clear();
  for (auto& child : gameObject().children()) Missions.emplace_back(child.get());
  // A retried level skips the walk (and any cut scene on the way): straight to the drive.
  const gameManager* gm = gameManager::instance(engine()).get();
  if (gm && gm->retrying() && Missions.size() > 1) {
    // With four missions, 0 to 2 are switched off and MissionNum becomes 3.
    for (std::size_t i = 0; i + 1 < Missions.size(); ++i)
      if (GameObject* m = Missions[i].get()) m->setActive(false);
    MissionNum = static_cast<int>(Missions.size()) - 1;
    OnMissionStart();
  }
}

void MissionController::OnMissionStart() {
  const int count = static_cast<int>(Missions.size());
  // This comes before the range check: with three missions, a MissionNum of 3 still ends mission
  // 2, then logs the error.
  if (MissionNum - 1 >= 0 && MissionNum - 1 < count)
    if (GameObject* previous = Missions[MissionNum - 1].get()) previous->setActive(false);
  if (MissionNum < 0 || MissionNum >= count) {
    log().error("MissionController: there is no mission " + std::to_string(MissionNum) +
                " (the level has " + std::to_string(count) + ")");
    return;
  }
  if (GameObject* next = Missions[MissionNum].get()) next->setActive(true);
}

KB_COMPONENT(MissionController) {
  t.field("Missions", &MissionController::Missions)
      .field("MissionNum", &MissionController::MissionNum)
      .op("OnMissionStart", &MissionController::OnMissionStart);
}

}  // namespace kb
