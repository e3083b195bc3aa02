/*
 * Adds up play time on one level and shows the hint object until that time reaches the limit; time
 * spent out of play is not counted.
 */
#include "frontend/level_hint.h"

#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

void LevelHint::onStart() {
  show(false);
}

void LevelHint::update() {
  const gameManager* gm = gameManager::instance(engine()).get();
  // LevelNumber counts from 0 and level from 1, so LevelNumber 0 matches level 1.
  const bool thisLevel = gm && gm->LevelNumber + 1 == level;
  const bool playing = thisLevel && gm->phase() == LevelPhase::Playing;
  if (playing) played_ += time().deltaTime;
  show(playing && played_ < seconds);
}

void LevelHint::show(bool shown) {
  if (shown_ == static_cast<int>(shown)) return;
  shown_ = shown;
  if (GameObject* o = hint.get()) o->setActive(shown);
}

KB_COMPONENT(LevelHint) {
  t.field("level", &LevelHint::level)
      .field("seconds", &LevelHint::seconds)
      .field("hint", &LevelHint::hint);
}

}  // namespace kb
