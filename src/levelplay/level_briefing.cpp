/*
 * Copies a level's own briefing texts into the level controller when this component is enabled; an
 * empty text leaves the controller's value as it was.
 */
#include "levelplay/level_briefing.h"

#include "levelplay/game_manager.h"
#include "platform/core/type_builder.h"

namespace kb {

void LevelBriefing::onEnable() {
  gameManager* gm = gameManager::instance(engine()).get();
  if (gm && !objective.empty()) gm->objective_text = objective;
  if (gm && !line.empty()) gm->objective_line = line;
}

KB_COMPONENT(LevelBriefing) {
  t.field("objective", &LevelBriefing::objective).field("line", &LevelBriefing::line);
}

}  // namespace kb
