// The saved-progress rules as one table: the level played, what happens, and what the store,
// the level's phase, the dialog shown and the next load show afterwards. Checked twice: on the
// parts the level controller hands the work to (outcome_parts_test.cpp), and through a loaded
// level scene, which checks the wiring (outcome_test.cpp).
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "levelplay/level_phases.h"

namespace kb::outcome {

struct Case {
  const char* what;
  int level;           // "Level_Number" before the load
  int levelCompleted;  // "Level_Completed" before the load (0: not written)
  std::vector<std::string> actions;
  int expectLevelNumber;
  std::vector<std::string> unlocked;     // keys that must read 1 (unlocked, or ticked as done)
  std::vector<std::string> notUnlocked;  // keys that must be missing
  int expectLevelCompleted;
  LevelPhase outcome;  // the phase the level settles in
  const char* dialog;  // the outcome dialog the scene shows
  int nextLoadPlays;   // the level the next load of the scene plays
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

inline std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n = info.param.what;
  for (auto& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

inline std::vector<Case> progressCases() {
  using P = LevelPhase;
  // clang-format off
  return {
      {"level 1 then next", 1, 0, {"complete", "next"}, 2, {"levels_0_1", "Level_Done_0_0"}, {"levels_0_2", "Level_Done_0_1"}, 0, P::Completed, "CompleteDialog", 2},
      {"level 9 unlocks the last", 9, 0, {"complete"}, 10, {"levels_0_9"}, {"levels_0_10"}, 0, P::Completed, "CompleteDialog", 10},
      {"level 10 ends the series", 10, 0, {"complete", "next"}, 10, {"Level_Done_0_9"}, {"levels_0_10"}, 0, P::Completed, "GameCompleteDialog", 10},
      {"level 10 then retry", 10, 0, {"complete", "retry"}, 10, {}, {"levels_0_10"}, 0, P::Completed, "GameCompleteDialog", 10},
      {"retry after completion", 4, 0, {"complete", "retry"}, 4, {"levels_0_3", "levels_0_4"}, {}, 0, P::Completed, "CompleteDialog", 4},
      {"retry after failure", 4, 0, {"fail", "retry"}, 4, {}, {"levels_0_3", "levels_0_4", "Level_Done_0_3"}, 0, P::Failed, "FailDialog", 4},
      {"reward after failure", 4, 0, {"fail", "reward", "next"}, 5, {"levels_0_4"}, {"levels_0_5", "Level_Done_0_3"}, 0, P::Failed, "FailDialog", 5},
      {"reward then retry", 4, 0, {"fail", "reward", "retry"}, 4, {"levels_0_3"}, {}, 0, P::Failed, "FailDialog", 4},
      {"reward after failing level 10", 10, 0, {"fail", "reward"}, 10, {}, {"levels_0_10"}, 0, P::Failed, "FailDialog", 10},
      {"second completion", 2, 0, {"complete", "complete"}, 3, {"levels_0_2"}, {"levels_0_3"}, 0, P::Completed, "CompleteDialog", 3},
      {"pedestrian after completion", 2, 0, {"complete", "pedestrian"}, 3, {"levels_0_2"}, {}, 0, P::Completed, "CompleteDialog", 3},
      {"completion after failure is ignored", 2, 0, {"fail", "complete"}, 2, {}, {"levels_0_2", "Level_Done_0_1"}, 0, P::Failed, "FailDialog", 2},
      {"Level_Completed one above", 3, 4, {"complete"}, 5, {"levels_0_3"}, {}, 5, P::Completed, "CompleteDialog", 5},
      {"Level_Completed one above, retry", 3, 4, {"complete", "retry"}, 3, {"levels_0_3"}, {}, 4, P::Completed, "CompleteDialog", 3},
  };
  // clang-format on
}

}  // namespace kb::outcome
