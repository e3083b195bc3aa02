#include "frontend/level_stars.h"

#include <algorithm>

#include "levelplay/earnings.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

void LevelStars::onEnable() {
  Settings& s = settingsOf(engine());
  const int series = s.getInt(keys::SceneNumber);
  // Each level's key is read once, so a damaged one gives one error line.
  int total = 0;
  const int n = std::max<int>(Levels, static_cast<int>(Rows.size()));
  for (int i = 0; i < n; ++i) {
    const int stars = readStars(s, log(), series, i);
    if (i < Levels) total += stars;
    GameObject* row = i < static_cast<int>(Rows.size()) ? Rows[i].get() : nullptr;
    if (!row) continue;
    // A locked level has its lock to show, not stars; the first level is always open.
    row->setActive(i == 0 || s.getInt(levelUnlockKey(series, i)) == 1);
    for (int k = 0; k < 3; ++k)
      if (GameObject* star = row->child(k))
        if (GameObject* full = star->child(0)) full->setActive(k < stars);
  }
  if (Text* t = TotalText.get())
    t->text = std::to_string(total) + " / " + std::to_string(3 * Levels);
}

KB_COMPONENT(LevelStars) {
  t.field("Rows", &LevelStars::Rows)
      .field("TotalText", &LevelStars::TotalText)
      .field("Levels", &LevelStars::Levels);
}

}  // namespace kb
