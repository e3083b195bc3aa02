/*
 * When enabled, replaces the level controller's objective text with this level's own; an empty
 * text or an absent controller changes nothing.
 */
#include "levelplay/level_briefing.h"

#include "levelplay/game_manager.h"
#include "platform/core/type_builder.h"

namespace kb {

void LevelBriefing::onEnable() {
  gameManager* gm = gameManager::instance.get();
  if (gm && !objective.empty()) gm->objective_text = objective;
}

KB_COMPONENT(LevelBriefing) { t.field("objective", &LevelBriefing::objective); }

}  // namespace kb
