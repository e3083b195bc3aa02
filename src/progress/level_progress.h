// The saved progress a level's outcome writes: a completion ticks the level done and moves the
// saved level on, the reward after a failure moves it on, and Retry undoes exactly what this
// load wrote. Each outcome is one change to the store.
#pragma once

namespace kb {

class Settings;

// What one load of a level wrote, so Retry can undo exactly that.
struct ProgressWrites {
  bool advanced = false;              // the saved level was moved on
  bool raisedLevelCompleted = false;  // "Level_Completed" was raised with it
};

// A series has ten levels; completing index 9 (or above 8) ends it.
inline constexpr int kLevelsPerSeries = 10;

// Level `level` (an index) is completed: ticks it done and moves the saved level on (to the
// end of the series after the last). Returns the index of the level now current.
int writeCompletion(Settings& s, int level, int levelCount, ProgressWrites& w);
// Past level `level` without completing it (the reward after a failure). Returns the index of
// the level now current.
int writeSkip(Settings& s, int level, int levelCount, ProgressWrites& w);
// Retry: undoes what `w` says this load wrote, so the saved level is `played` (an index) again
// and unlocked.
void undoProgress(Settings& s, int played, ProgressWrites& w);

}  // namespace kb
