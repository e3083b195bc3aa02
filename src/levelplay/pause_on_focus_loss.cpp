/*
 * While enabled, listens for focus changes and pauses a running level through the game manager
 * when focus goes; regaining focus does nothing here. The id in listener_ links registration to
 * removal, with 0 meaning that no listener is registered.
 */
#include "levelplay/pause_on_focus_loss.h"

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/services/app_lifecycle.h"

namespace kb {

void PauseOnFocusLoss::onEnable() {
  // A second enable without a disable would otherwise register twice and lose the first id.
  if (listener_) return;
  listener_ = engine().service<AppLifecycle>().onFocusChanged([this](bool focused) {
    if (!focused) PauseIfPlaying();
  });
}

void PauseOnFocusLoss::onDisable() {
  stopListening();
}
void PauseOnFocusLoss::onDestroy() {
  stopListening();
}

// Reached from both disabling and destruction; zeroing the id turns the second call into a no-op.
void PauseOnFocusLoss::stopListening() {
  if (listener_) engine().service<AppLifecycle>().removeFocusListener(listener_);
  listener_ = 0;
}

void PauseOnFocusLoss::PauseIfPlaying() {
  gameManager* gm = gameManager::instance(engine()).get();
  if (!gm) return;
  // Only running play pauses: not the objective dialog, nor the parking and outcome sequences,
  // which stop time themselves.
  const bool running = gm->phase() == LevelPhase::Playing && engine().time().timeScale > 0.0f;
  if (!running) return;
  log().plain("PauseOnFocusLoss: focus lost, pausing");
  gm->Pause();
}

KB_COMPONENT(PauseOnFocusLoss) {
  t.op("PauseIfPlaying", &PauseOnFocusLoss::PauseIfPlaying);
}

}  // namespace kb
