// The stars a completion earns and the cash they pay, from the rewards table's figures.
#include "levelplay/earnings.h"

#include <gtest/gtest.h>

#include "support/world.h"

using namespace kb;

namespace {

struct StarCase {
  const char* name;
  LevelResult result;
  int stars;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

// One star is for parking, one for no hits and one for time. With a limit of 100 the margin is 25:
// 25 seconds left earns the time star and 24.9 does not. An untimed level compares with its par
// instead, where exactly 50 of 50 counts and a par of 0 gives no time star.
TEST_P(Stars, ParkingHitsAndTimeEachEarnOne) {
  EXPECT_EQ(starsFor(GetParam().result, RewardRates{}), GetParam().stars);
}

// RewardRates{} keeps a quarter of the limit as the margin.
INSTANTIATE_TEST_SUITE_P(
    Results, Stars,
    ::testing::Values(StarCase{"timed_clean_quick", {0, true, 100.0f, 30.0f, 70.0f, 0.0f}, 3},
                      StarCase{
                          "timed_margin_exactly_left", {0, true, 100.0f, 25.0f, 75.0f, 0.0f}, 3},
                      StarCase{"timed_just_under_margin", {0, true, 100.0f, 24.9f, 75.1f, 0.0f}, 2},
                      StarCase{"timed_two_hits_slow", {2, true, 100.0f, 1.0f, 99.0f, 0.0f}, 1},
                      StarCase{"untimed_within_par", {1, false, 0.0f, 0.0f, 50.0f, 50.0f}, 2},
                      StarCase{"untimed_over_par", {0, false, 0.0f, 0.0f, 50.5f, 50.0f}, 2},
                      StarCase{"untimed_without_par", {0, false, 0.0f, 0.0f, 1.0f, 0.0f}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// `best` is the star count already held; 0 marks a level not completed before.
struct PayCase {
  int stars, best, pay;
};

class Pay : public ::testing::TestWithParam<PayCase> {};

// 200 + 100 a star the first time; 50 and 100 for each star beyond the best on a replay.
TEST_P(Pay, TheFirstCompletionPaysMostAndAReplayOnlyWhatItImproves) {
  // Three stars the first time pay 200 + 3 * 100 = 500. Three stars over a best of 1 pay 50 + 2 *
  // 100 = 250, and one star over a best of 3 pays just the 50, with nothing taken away.
  EXPECT_EQ(payoutFor(RewardRates{}, GetParam().stars, GetParam().best), GetParam().pay);
}

INSTANTIATE_TEST_SUITE_P(Table, Pay,
                         ::testing::Values(PayCase{1, 0, 300}, PayCase{3, 0, 500},
                                           PayCase{3, 3, 50}, PayCase{1, 3, 50}, PayCase{3, 1, 250},
                                           PayCase{2, 1, 150}),
                         [](const auto& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores, such as stars3_best1.
                           return "stars" + std::to_string(info.param.stars) + "_best" +
                                  std::to_string(info.param.best);
                         });

TEST(ClockText, ShowsMinutesAndTwoDigitSeconds) {
  // Fractions of a second are dropped, so 65.4 shows as 1:05, and a negative time shows as zero.
  EXPECT_EQ(clockText(0.0f), "0:00");
  EXPECT_EQ(clockText(65.4f), "1:05");
  EXPECT_EQ(clockText(-3.0f), "0:00");
}

// A rewards table the game cannot pay from is refused as the scene loads (and by validate).
struct BadTable {
  // Raw JSON placed right after the component's type, so each case sets only the field under test.
  const char* fields;
  const char* message;
};

class RefusedTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(RefusedTables, AreRefusedWithOneLineNamingTheField) {
  kb::test::World w;
  w.addScene("Bad", std::string(R"({"objects": [{"name": "Rewards", "components": [
      {"type": "LevelRewards", )") +
                        GetParam().fields + "}]}]}");
  EXPECT_FALSE(w.loadScene("Bad"));
  // Exactly one error is allowed, so the last log entry is known to be the refusal. List fields
  // are named with an index from 0: the -3 in [50, -3] is ParTimes[1].
  ASSERT_EQ(w.log().errorCount(), 1);
  EXPECT_NE(w.log().entries().back().text.find(GetParam().message), std::string::npos)
      << w.log().entries().back().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTables,
    ::testing::Values(BadTable{R"("PerStar": -100)", "PerStar cannot be negative"},
                      BadTable{R"("FirstBase": -1)", "FirstBase cannot be negative"},
                      BadTable{R"("TimeMargin": 1.5)", "TimeMargin must be 0 or more and below 1"},
                      BadTable{R"("ParTimes": [50, -3])", "ParTimes[1] cannot be negative"}));

}  // namespace
