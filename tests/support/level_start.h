// Starting one of the game's real levels in a test world, as a player would reach it.
#pragma once

#include "levelplay/game_manager.h"
#include "support/world.h"

namespace kb::test {

// Stores "Level_Number", loads the real gameplay scene, lets it start and confirms the level's
// objective, so play begins. Returns the level controller, or nullptr when the scene did not
// load or has none.
gameManager* startLevel(World& world, int level);

}  // namespace kb::test
