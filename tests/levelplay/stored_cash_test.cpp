// The one reader of "Cash" that the stores and the rewards share: a damaged value reads 0 with
// one error line naming the key; a sound one reads as stored, silently.
#include "levelplay/stored_cash.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/settings/memory_settings.h"

using namespace kb;

namespace {

struct CashCase {
  const char* what;
  bool asFloat;
  double value;
  int reads;
  const char* error;  // "" for none
};

class StoredCash : public ::testing::TestWithParam<CashCase> {};

TEST_P(StoredCash, ReadsTheSafeValueAndReportsDamageOnce) {
  const CashCase c = GetParam();
  MemorySettings s;
  if (c.asFloat)
    s.setFloat("Cash", static_cast<float>(c.value));
  else
    s.setInt("Cash", static_cast<int>(c.value));
  Log log;
  log.setEcho(false);
  EXPECT_EQ(storedCash(s), c.reads);
  EXPECT_EQ(log.errorCount(), 0);
  EXPECT_EQ(readCash(s, log, "rewards"), c.reads);
  if (*c.error) {
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(log.count(c.error), 1);
  } else {
    EXPECT_EQ(log.errorCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cash, StoredCash,
    ::testing::Values(
        CashCase{"none", false, 0, 0, ""}, CashCase{"whole", false, 4200, 4200, ""},
        CashCase{"largest", false, 2147483647.0, 2147483647, ""},
        CashCase{"negative", false, -1, 0, "rewards: Cash holds -1, below 0; reading 0"},
        CashCase{"fractional", true, 12.5, 0,
                 "rewards: Cash holds 12.5 as a decimal number, not a whole one; reading 0"},
        CashCase{"whole_as_float", true, 300, 0,
                 "rewards: Cash holds 300 as a decimal number, not a whole one; reading 0"},
        CashCase{"zero_as_float", true, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
