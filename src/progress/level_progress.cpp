#include "progress/level_progress.h"

#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

namespace {
constexpr int kLastLevelIndex = kLevelsPerSeries - 1;

// The saved level moves one on; "Level_Completed" with it when it stood one above.
int advance(Settings& s, int level, int levelCount, ProgressWrites& w) {
  if (s.getInt(keys::LevelCompleted) == s.getInt(keys::LevelNumber) + 1) {
    s.setInt(keys::LevelCompleted, s.getInt(keys::LevelCompleted) + 1);
    s.setInt(keys::LevelNumber, s.getInt(keys::LevelNumber) + 1);
    w.raisedLevelCompleted = true;
  }
  if (level < levelCount) {
    ++level;
    s.setInt(levelUnlockKey(s.getInt(keys::SceneNumber), level), 1);
    s.setInt(keys::LevelNumber, s.getInt(keys::LevelNumber) + 1);
  }
  w.advanced = true;
  return level;
}

// The last level of the series: the saved level stays at the series' end.
int endSeries(Settings& s, int level, ProgressWrites& w) {
  s.setInt(keys::LevelNumber, kLevelsPerSeries);
  w.advanced = true;
  return level;
}
}  // namespace

int writeCompletion(Settings& s, int level, int levelCount, ProgressWrites& w) {
  const SettingsBatch oneChange(s);
  // Level selection ticks the completed levels, the last one too.
  s.setInt(levelDoneKey(s.getInt(keys::SceneNumber), level), 1);
  if (level >= kLastLevelIndex) return endSeries(s, level, w);
  return advance(s, level, levelCount, w);
}

int writeSkip(Settings& s, int level, int levelCount, ProgressWrites& w) {
  const SettingsBatch oneChange(s);
  if (level >= kLastLevelIndex) return endSeries(s, level, w);
  return advance(s, level, levelCount, w);
}

void undoProgress(Settings& s, int played, ProgressWrites& w) {
  const SettingsBatch oneChange(s);
  if (w.raisedLevelCompleted) s.setInt(keys::LevelCompleted, s.getInt(keys::LevelCompleted) - 1);
  s.setInt(levelUnlockKey(s.getInt(keys::SceneNumber), played), 1);
  s.setInt(keys::LevelNumber, played + 1);
  w = {};
}

}  // namespace kb
