/*
 * The level setting is written before the scene loads, so it is already in place when the scene
 * starts.
 */
#include "support/level_start.h"

#include "platform/settings/settings.h"

namespace kb::test {

gameManager* startLevel(World& world, int level) {
  settingsOf(world.engine()).setInt("Level_Number", level);
  if (!world.loadScene("GamePlay")) return nullptr;
  world.frames(2);
  gameManager* gm = gameManager::instance(world.engine()).get();
  if (gm) gm->OK_Objective();
  return gm;
}

}  // namespace kb::test
