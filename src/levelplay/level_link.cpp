/*
 * Joins a level's own content to the shared gameplay scene. Enabling a link makes it the current
 * one and gives its minimap targets to the map. After that the camera button reaches the level's
 * camera switcher through the current link, while the walking and driving operations pass on to
 * the level controller. Targets are looked up at each call, and an absent one is skipped.
 */
#include "levelplay/level_link.h"

#include "cameras/minimap_follow.h"
#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace kb {

Ref<LevelLink>& LevelLink::current(Engine& engine) {
  return engine.instance<LevelLink>();
}

void LevelLink::onEnable() {
  // The link enabled last replaces an earlier one, so the camera button follows the newest level
  // content.
  current(engine()) = Ref<LevelLink>(this);
  gameManager* gm = gameManager::instance(engine()).get();
  GameObject* map = gm ? gm->Map.get() : nullptr;
  if (auto* follow = map ? map->getComponentInChildren<MinimapFollow>() : nullptr)
    follow->targets = minimapTargets;
}

void LevelLink::UsingThirdPerson() {
  if (gameManager* gm = gameManager::instance(engine()).get()) gm->UsingThirdPerson();
}

// A starting car shows the driving controls (and, as the player takes it, hides the walking ones).
void LevelLink::UsingCar() {
  if (gameManager* gm = gameManager::instance(engine()).get()) {
    if (GameObject* hud = gm->Car_Hud.get()) hud->setActive(true);
    gm->UsingCar();
  }
}

void LevelLink::changeCamera() {
  if (CameraIndexChange* c = cameraSwitcher.get()) c->changeCamera();
}

void CurrentLevelCamera::changeCamera() {
  if (LevelLink* link = LevelLink::current(engine()).get()) link->changeCamera();
}

KB_COMPONENT(LevelLink) {
  t.field("minimapTargets", &LevelLink::minimapTargets)
      .field("cameraSwitcher", &LevelLink::cameraSwitcher)
      .op("UsingThirdPerson", &LevelLink::UsingThirdPerson)
      .op("UsingCar", &LevelLink::UsingCar)
      .op("changeCamera", &LevelLink::changeCamera);
}

KB_COMPONENT(CurrentLevelCamera) {
  t.op("changeCamera", &CurrentLevelCamera::changeCamera);
}

}  // namespace kb
