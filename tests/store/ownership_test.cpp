// Each store owns its own things: a purchase in one owns nothing in the others, and a store
// saved before the split (one "BuyItem_<n>" for all three) keeps everything it had.
#include <gtest/gtest.h>

#include "store_screen.h"

using namespace kb;
using namespace kb::test;
using namespace kb::test::store_paths;

namespace {

struct Ownership : StoreScreen {
  void buyItem1() {
    openItemStore();
    click(I + "Next");  // the beanie, 800
    click(IRow + "Buy");
    click(I + "ConfirmBuy/Panel/Yes");
  }
  void buyCar1() {
    openShowroom();
    click(Showroom + "Next");  // the saloon, 1500
    click(SRow + "Buy");
    click(Showroom + "ConfirmBuy/Panel/Yes");
  }
};

TEST_F(Ownership, BuyingItemOneLeavesCarOneAndModelOneForSale) {
  store().setInt("Cash", 900);
  store().setInt("Level_Number", 5);
  buyItem1();
  ASSERT_EQ(store().getInt("ItemOwned_1"), 1);
  ASSERT_EQ(store().getInt("Cash"), 100);
  openShowroom();
  click(Showroom + "Next");  // the saloon
  EXPECT_EQ(store().getInt("BuyItem_1"), 0);
  EXPECT_TRUE(shown(SRow + "Buy"));
  EXPECT_FALSE(shown(SRow + "Select"));
  EXPECT_EQ(text(Showroom + "BottomPanel/Content/PriceTag/Price"), "$ 1500");
  click(Showroom + "Links/Models");
  click(M + "Hud/Next");
  EXPECT_TRUE(shown(MRow + "Unlock"));
  EXPECT_EQ(store().getInt("ModelUnlocked_1"), 0);
}

TEST_F(Ownership, BuyingCarOneLeavesItemOneForSale) {
  store().setInt("Cash", 1500);
  buyCar1();
  ASSERT_EQ(store().getInt("BuyItem_1"), 1);
  openItemStore();
  click(I + "Next");
  EXPECT_TRUE(shown(IRow + "Buy"));
  EXPECT_FALSE(shown(IRow + "Equip"));
  EXPECT_EQ(store().getInt("ItemOwned_1"), 0);
}

// An old store: cars 0, 2 and 4 bought under the shared keys (4 with a damaged value).
struct OldStore : Ownership {
  void SetUp() override {
    Ownership::SetUp();
    store().setInt("BuyItem_0", 1);
    store().setInt("BuyItem_2", 1);
    store().setInt("BuyItem_4", 7);
  }
};

TEST_F(OldStore, TheFirstStoreOpenedKeepsEveryPurchaseAsCarModelAndItemOnce) {
  openItemStore();
  EXPECT_EQ(store().getInt("Ownership_Split"), 1);
  for (const char* key : {"BuyItem_2", "ModelUnlocked_2", "ItemOwned_2"})
    EXPECT_EQ(store().getInt(key), 1) << key;
  for (const char* key : {"ModelUnlocked_4", "ItemOwned_4", "ModelUnlocked_1", "ItemOwned_1"})
    EXPECT_EQ(store().getInt(key), 0) << key;
  EXPECT_EQ(world.log().count("store: 2 purchases of the shared BuyItem_ keys are kept as models "
                              "and items too"),
            1);
  click(I + "Next");
  click(I + "Next");  // the cowboy hat, item 2: owned, so Equip and no price
  EXPECT_TRUE(shown(IRow + "Equip"));
  EXPECT_FALSE(shown(IRow + "Buy"));
  EXPECT_FALSE(shown(I + "BottomPanel/Content/Plate 2/PriceTag"));

  // From now on a purchase owns only its own thing, and later openings copy nothing again.
  store().setInt("Cash", 2000);
  buyCar1();
  ASSERT_EQ(store().getInt("BuyItem_1"), 1);
  openItemStore();
  EXPECT_EQ(store().getInt("ItemOwned_1"), 0);
  EXPECT_EQ(store().getInt("ModelUnlocked_1"), 0);
}

TEST_F(OldStore, TheModelScreenOpenedFirstKeepsTheUnlockedModels) {
  openShowroom();
  click(Showroom + "Links/Models");
  click(M + "Hud/Next");
  click(M + "Hud/Next");
  EXPECT_TRUE(shown(MRow + "Select"));
  EXPECT_FALSE(shown(MRow + "Unlock"));
  EXPECT_EQ(store().getInt("ItemOwned_2"), 1);
}

}  // namespace
