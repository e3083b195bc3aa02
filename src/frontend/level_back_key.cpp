#include "frontend/level_back_key.h"

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void LevelBackKey::PauseIfPlaying() {
  gameManager* gm = gameManager::instance(engine()).get();
  if (!gm) return;
  // Only running play pauses: not the objective dialog, nor the parking and outcome sequences.
  const bool running =
      gm->phase() == LevelPhase::Playing && engine().time().timeScale > 0.0f;
  if (!running) return;
  gm->Pause();
  onPaused.invoke();
}

KB_COMPONENT(LevelBackKey) {
  t.field("onPaused", &LevelBackKey::onPaused).op("PauseIfPlaying", &LevelBackKey::PauseIfPlaying);
}

}  // namespace kb
