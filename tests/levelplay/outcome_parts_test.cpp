// The level's outcome rules on the parts the level controller delegates to, with no scene: the
// phase machine decides which events count, the progress writer writes the saved progress, and
// the phase sets the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelplay/level_phases.h"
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

struct OutcomeCase {
  const char* what;
  int level;           // "Level_Number" before the load
  int levelCompleted;  // "Level_Completed" before the load (0: not written)
  std::vector<std::string> actions;
  int expectLevelNumber;
  std::vector<std::string> unlocked;     // keys that must read 1 (unlocked, or ticked as done)
  std::vector<std::string> notUnlocked;  // keys that must be missing
  int expectLevelCompleted;
  LevelPhase outcome;
  int nextLoadPlays;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.what;
}

class OutcomeParts : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeParts, WriteTheSavedProgress) {
  const OutcomeCase& c = GetParam();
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
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, OutcomeParts,
    ::testing::Values(
        OutcomeCase{"level 1 then next", 1, 0, {"complete", "next"}, 2, {"levels_0_1", "Level_Done_0_0"}, {"levels_0_2", "Level_Done_0_1"}, 0, P::Completed, 2},
        OutcomeCase{"level 9 unlocks the last", 9, 0, {"complete"}, 10, {"levels_0_9"}, {"levels_0_10"}, 0, P::Completed, 10},
        OutcomeCase{"level 10 ends the series", 10, 0, {"complete", "next"}, 10, {"Level_Done_0_9"}, {"levels_0_10"}, 0, P::Completed, 10},
        OutcomeCase{"level 10 then retry", 10, 0, {"complete", "retry"}, 10, {}, {"levels_0_10"}, 0, P::Completed, 10},
        OutcomeCase{"retry after completion", 4, 0, {"complete", "retry"}, 4, {"levels_0_3", "levels_0_4"}, {}, 0, P::Completed, 4},
        OutcomeCase{"retry after failure", 4, 0, {"fail", "retry"}, 4, {}, {"levels_0_3", "levels_0_4", "Level_Done_0_3"}, 0, P::Failed, 4},
        OutcomeCase{"reward after failure", 4, 0, {"fail", "reward", "next"}, 5, {"levels_0_4"}, {"levels_0_5", "Level_Done_0_3"}, 0, P::Failed, 5},
        OutcomeCase{"reward then retry", 4, 0, {"fail", "reward", "retry"}, 4, {"levels_0_3"}, {}, 0, P::Failed, 4},
        OutcomeCase{"reward after failing level 10", 10, 0, {"fail", "reward"}, 10, {}, {"levels_0_10"}, 0, P::Failed, 10},
        OutcomeCase{"second completion", 2, 0, {"complete", "complete"}, 3, {"levels_0_2"}, {"levels_0_3"}, 0, P::Completed, 3},
        OutcomeCase{"pedestrian after completion", 2, 0, {"complete", "pedestrian"}, 3, {"levels_0_2"}, {}, 0, P::Completed, 3},
        OutcomeCase{"completion after failure is ignored", 2, 0, {"fail", "complete"}, 2, {}, {"levels_0_2", "Level_Done_0_1"}, 0, P::Failed, 2},
        OutcomeCase{"Level_Completed one above", 3, 4, {"complete"}, 5, {"levels_0_3"}, {}, 5, P::Completed, 5},
        OutcomeCase{"Level_Completed one above, retry", 3, 4, {"complete", "retry"}, 3, {"levels_0_3"}, {}, 4, P::Completed, 3},
        OutcomeCase{"events after leaving count no more", 3, 0, {"next", "fail", "complete"}, 3, {}, {"levels_0_3", "Level_Done_0_2"}, 0, P::Playing, 3}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });
// clang-format on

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
