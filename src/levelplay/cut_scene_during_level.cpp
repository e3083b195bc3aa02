/*
 * Plays a timed cut scene as soon as the component starts: hides the joystick and car HUD,
 * advances the mission number, waits three seconds, starts the fade and, a second later, starts
 * the mission.
 */
#include "levelplay/cut_scene_during_level.h"

#include "levelplay/game_manager.h"
#include "levelplay/mission_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace kb {

void CutSceneDuringLevel::onStart() {
  startRoutine(Swithing());
  if (gameManager* gm = gameManager::instance(engine()).get()) {
    if (GameObject* o = gm->JoyStick.get()) o->setActive(false);
    if (GameObject* o = gm->Car_Hud.get()) o->setActive(false);
  }
}

Routine CutSceneDuringLevel::Swithing() {
  if (MissionController* m = MissionController::instance(engine()).get())
    m->MissionNum += 1;
  else
    log().error("CutSceneDuringLevel: no MissionController in this scene");
  co_await WaitForSeconds{3.0f};
  if (gameManager* gm = gameManager::instance(engine()).get()) gm->startFade();
  co_await WaitForSeconds{1.0f};
  // Looked up again rather than kept from above, since the controller may have gone during the
  // waits.
  if (MissionController* m = MissionController::instance(engine()).get()) m->OnMissionStart();
}

KB_COMPONENT(CutSceneDuringLevel) { t.op("Swithing", &CutSceneDuringLevel::Swithing); }

}  // namespace kb
