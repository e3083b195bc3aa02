#include "frontend/level_back_key.h"

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void LevelBackKey::PauseIfPlaying() {
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  const bool running = gm->IsGameStart && !gm->isGameOver && !gm->IsCompleted &&
                       !gm->IsLastCutScene && engine().time().timeScale > 0.0f;
  if (!running) return;
  gm->Pause();
  onPaused.invoke();
}

KB_COMPONENT(LevelBackKey) {
  t.field("onPaused", &LevelBackKey::onPaused).op("PauseIfPlaying", &LevelBackKey::PauseIfPlaying);
}

}  // namespace kb
