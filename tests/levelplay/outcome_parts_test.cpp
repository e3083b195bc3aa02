// The level's outcome rules on the parts the level controller delegates to, with no scene: the
// phase machine decides which events count, the progress writer writes the saved progress, and
// the phase sets the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelplay/level_phases.h"
#include "outcome_cases.h"
#include "platform/settings/memory_settings.h"
#include "progress/level_progress.h"
#include "progress/progress_keys.h"

namespace kb {
namespace {

constexpr int kLevels = 10;

// One load of a level, as the level controller runs it: events go through the phase machine,
// and only those it takes write the saved progress.
struct LevelRun {
  MemorySettings store;
  LevelPhases phases;
  ProgressWrites writes;
  int level = 0;  // index
  int played = 0;
  bool completionShown = false;

  void start(int levelNumber) {
    level = played = levelNumber - 1;
    phases.enter(LevelPhase::Playing);
  }
  void act(const std::string& a) {
    if (a == "complete") {
      if (!phases.enter(LevelPhase::Completed)) return;
      level = writeCompletion(store, level, kLevels, writes);
      completionShown = true;
    } else if (a == "fail" || a == "pedestrian") {
      phases.enter(LevelPhase::Failed);
    } else if (a == "reward") {
      level = writeSkip(store, level, kLevels, writes);
    } else if (a == "retry") {
      if (completionShown || writes.advanced) undoProgress(store, played, writes);
      phases.leave();
    } else if (a == "next") {
      phases.leave();
    } else {
      ADD_FAILURE() << "no action " << a;
    }
  }
  // The level the next load of the scene plays (it reads the saved level, kept in 1 … 10).
  int nextLoadPlays() const {
    const int n = store.getInt(keys::LevelNumber);
    return n < 1 ? 1 : n > kLevels ? kLevels : n;
  }
};

class OutcomeParts : public ::testing::TestWithParam<outcome::Case> {};

TEST_P(OutcomeParts, WriteTheSavedProgress) {
  const outcome::Case& c = GetParam();
  LevelRun run;
  run.store.setInt(keys::LevelNumber, c.level);
  if (c.levelCompleted) run.store.setInt(keys::LevelCompleted, c.levelCompleted);
  run.start(c.level);
  for (const std::string& a : c.actions) run.act(a);
  EXPECT_EQ(run.phases.settled(), c.outcome);
  EXPECT_EQ(run.store.getInt(keys::LevelNumber), c.expectLevelNumber);
  EXPECT_EQ(run.store.getInt(keys::LevelCompleted), c.expectLevelCompleted);
  for (auto& k : c.unlocked) EXPECT_EQ(run.store.getInt(k), 1) << k;
  for (auto& k : c.notUnlocked) EXPECT_FALSE(run.store.hasKey(k)) << k;
  EXPECT_EQ(run.nextLoadPlays(), c.nextLoadPlays);
}

using P = LevelPhase;

// The shared table, and one case only the parts can be driven through: events that arrive
// after the level was left (the scene is gone by then).
std::vector<outcome::Case> partsCases() {
  std::vector<outcome::Case> cases = outcome::progressCases();
  cases.push_back({"events after leaving count no more",
                   3,
                   0,
                   {"next", "fail", "complete"},
                   3,
                   {},
                   {"levels_0_3", "Level_Done_0_2"},
                   0,
                   LevelPhase::Playing,
                   nullptr,
                   3});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutcomeParts, ::testing::ValuesIn(partsCases()), outcome::caseName);

// A completion is one change to the store: a store that keeps batches whole sees either none of
// its writes or all of them.
class CountingBatches : public MemorySettings {
 public:
  int depth = 0, writesOutside = 0;
  void beginBatch() override { ++depth; }
  void endBatch() override { --depth; }
  void setInt(const std::string& key, int value) override {
    if (depth == 0) ++writesOutside;
    MemorySettings::setInt(key, value);
  }
};

TEST(LevelProgress, EveryOutcomeIsOneBatch) {
  for (int level : {0, 4, 9}) {
    CountingBatches s;
    ProgressWrites w;
    writeCompletion(s, level, kLevels, w);
    writeSkip(s, level, kLevels, w);
    undoProgress(s, level, w);
    EXPECT_EQ(s.writesOutside, 0) << "level index " << level;
    EXPECT_EQ(s.depth, 0);
  }
}

// The time scale follows the phase: full speed in play, stopped while paused, and the outcome's
// clock once its sequence has played out; leaving the level runs time at full speed again.
TEST(LevelPhases, TimeScaleFollowsThePhase) {
  struct Step {
    const char* what;
    void (*act)(LevelPhases&);
    float expect;
  } steps[] = {
      {"briefing", [](LevelPhases&) {}, 1.0f},
      {"playing", [](LevelPhases& p) { p.enter(P::Playing); }, 1.0f},
      {"paused", [](LevelPhases& p) { p.enter(P::Paused); }, 0.0f},
      {"resumed", [](LevelPhases& p) { p.enter(P::Playing); }, 1.0f},
      {"completed", [](LevelPhases& p) { p.enter(P::Completed); }, 1.0f},
      {"its dialog settled", [](LevelPhases& p) { p.settle(OutcomeClock::SlowMotion); }, 0.25f},
      {"paused in slow motion", [](LevelPhases& p) { p.enter(P::Paused); }, 0.0f},
      {"back to slow motion", [](LevelPhases& p) { p.enter(P::Completed); }, 0.25f},
      {"the series ends", [](LevelPhases& p) { p.settle(OutcomeClock::Stopped); }, 0.0f},
      {"left for the menu", [](LevelPhases& p) { p.leave(); }, 1.0f},
      {"a late pause is refused", [](LevelPhases& p) { EXPECT_FALSE(p.enter(P::Paused)); }, 1.0f},
  };
  LevelPhases phases;
  for (const Step& s : steps) {
    s.act(phases);
    EXPECT_EQ(phases.timeScale(), s.expect) << s.what;
  }
}

TEST(LevelPhases, AFailureStopsTimeOnceSettledAndCannotBePaused) {
  LevelPhases p;
  p.enter(P::Playing);
  EXPECT_TRUE(p.enter(P::Failed));
  EXPECT_EQ(p.timeScale(), 1.0f) << "the failure's dialog plays at full speed first";
  EXPECT_FALSE(p.enter(P::Paused));
  p.settle(OutcomeClock::Stopped);
  EXPECT_EQ(p.timeScale(), 0.0f);
  EXPECT_TRUE(p.failed());
  EXPECT_FALSE(p.completed());
}

}  // namespace
}  // namespace kb
