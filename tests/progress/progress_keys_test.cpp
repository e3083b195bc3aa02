/*
 * Pins the exact text of level and item keys: a prefix, then plain numbers joined by underscores,
 * with one and two digits.
 */
#include "progress/progress_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressKeys, ComposedKeysUsePlainDecimalWithoutPadding) {
  EXPECT_EQ(levelUnlockKey(0, 0), "levels_0_0");
  EXPECT_EQ(levelUnlockKey(0, 9), "levels_0_9");
  EXPECT_EQ(levelUnlockKey(2, 10), "levels_2_10");
  EXPECT_EQ(buyItemKey(0), "BuyItem_0");
  EXPECT_EQ(buyItemKey(3), "BuyItem_3");
  EXPECT_EQ(buyItemKey(12), "BuyItem_12");
}

}  // namespace
