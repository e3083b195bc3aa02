// The model selection panel and the item store scene through their buttons, each store owning
// its own things, and the split of the keys the three screens once shared.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "store/jet_selection.h"
#include "store/player_store_manager.h"
#include "store_screen.h"

using namespace kb;
using namespace kb::test;
using namespace kb::test::store_paths;

namespace {

// The screens are driven by clicks on scene paths, with some calls made straight on the store
// component, and results are read both from what is shown and from the saved keys. Models reaches
// its panel through the showroom, Items opens a scene of its own, and the last test loads a level
// in a fresh World. Ownership is kept apart as "BuyItem_", "ModelUnlocked_" and "ItemOwned_" with
// an index, but "EquipedItem" serves cars and models together, while items use "EquipeItem". Keys
// that set up a case are written before the screen is opened.
struct Models : StoreScreen {
  // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
  // runs on after a failure here.
  void openModels(int levelNumber) {
    store().setInt("Level_Number", levelNumber);
    openShowroom();
    click(Showroom + "Links/Models");
    ASSERT_TRUE(shown("MenuCanvas/ModelPanel"));
  }
  bool interactable(const std::string& p) { return path(p)->getComponent<Button>()->interactable; }
};

TEST_F(Models, TheFirstModelIsUnlockedSelectedAndPreviousGreyedOnAFreshInstall) {
  openModels(0);
  EXPECT_EQ(store().getInt("ModelUnlocked_0"), 1);
  EXPECT_TRUE(shown(MRow + "Selected"));
  EXPECT_FALSE(shown(MRow + "Select"));
  EXPECT_FALSE(shown(MRow + "Unlock"));
  // This panel greys its step buttons at the ends, where the item store hides them.
  EXPECT_FALSE(interactable(M + "Hud/Previous"));
  EXPECT_TRUE(interactable(M + "Hud/Next"));
  click(M + "Hud/Next");
  EXPECT_TRUE(world.log().contains("Next0"));
  // With the press above this makes five, enough to reach the last model.
  for (int i = 0; i < 4; ++i) click(M + "Hud/Next");
  EXPECT_FALSE(interactable(M + "Hud/Next"));
  EXPECT_TRUE(interactable(M + "Hud/Previous"));
}

// Level_Number 4 is the highest value still refused; the next test passes with 5. The overlay is
// hidden while the message is up, and OK brings it back.
TEST_F(Models, ProgressUpToLevelFourShowsTheMessageAndHidesTheOverlay) {
  openModels(4);
  click(M + "Hud/Next");
  click(MRow + "Unlock");
  EXPECT_TRUE(shown(M + "NECMessage"));
  EXPECT_FALSE(shown(M + "Hud"));
  click(M + "NECMessage/Panel/OK");
  EXPECT_TRUE(shown(M + "Hud"));
  EXPECT_EQ(store().getInt("ModelUnlocked_1"), 0);
}

TEST_F(Models, AfterLevelFourAModelUnlocksWithoutCashAndBecomesTheShowroomsCar) {
  store().setInt("Cash", 700);
  openModels(5);
  click(M + "Hud/Next");
  click(M + "Hud/Next");
  click(MRow + "Unlock");
  ASSERT_TRUE(shown(M + "ConfirmBuy"));
  EXPECT_FALSE(shown(M + "Hud"));
  click(M + "ConfirmBuy/Panel/Yes");
  EXPECT_TRUE(shown(M + "Hud"));
  EXPECT_EQ(store().getInt("ModelUnlocked_2"), 1);
  EXPECT_EQ(store().getInt("BuyItem_2"), 0);  // the car store's car 2 is still for sale
  // Unlocking a model is paid for by progress alone, so the 700 stays whole.
  EXPECT_EQ(store().getInt("Cash"), 700);
  ASSERT_TRUE(shown(MRow + "Select"));
  click(MRow + "Select");
  EXPECT_EQ(store().getInt("EquipedItem"), 2);
  EXPECT_TRUE(shown(MRow + "Selected"));
  EXPECT_FALSE(shown(MRow + "Select"));
  // The model is the one driven ("EquipedItem" is shared), but the showroom's car 2 was not
  // bought: it is still for sale there, at its price.
  click(M + "Hud/TopBar/Back");
  ASSERT_TRUE(shown("MenuCanvas/StorePanel"));
  // The showroom opens on car 0 even though "EquipedItem" is 2, so two steps lead to car 2.
  click(Showroom + "Next");
  click(Showroom + "Next");
  EXPECT_TRUE(shown(Showroom + "BottomPanel/Content/Buttons/Buy"));
  // SELECTED needs the car to be owned as well as equipped. Going by "EquipedItem" alone would
  // show it here on a car that was never bought.
  EXPECT_FALSE(shown(Showroom + "BottomPanel/Content/Buttons/Selected"));
  EXPECT_EQ(text(Showroom + "BottomPanel/Content/PriceTag/Price"), "$ 3000");
}

// Stepping onto the selected model from a locked one takes Unlock away, whichever way.
TEST_F(Models, StepsOntoTheSelectedModelShowItSelectedAndNothingToUnlock) {
  // Model 2 is unlocked and selected while models 1 and 3 stay locked, so it can be approached
  // from a locked one on either side.
  store().setInt("ModelUnlocked_2", 1);
  store().setInt("EquipedItem", 2);
  openModels(0);
  EXPECT_TRUE(shown(MRow + "Select"));  // model 0: unlocked, not selected
  click(M + "Hud/Next");                // model 1, locked: Unlock shows
  EXPECT_TRUE(shown(MRow + "Unlock"));
  click(M + "Hud/Next");  // model 2, the selected one
  EXPECT_TRUE(shown(MRow + "Selected"));
  EXPECT_FALSE(shown(MRow + "Select"));
  EXPECT_FALSE(shown(MRow + "Unlock"));
  // On to model 3 and back, to reach the selected model from above.
  click(M + "Hud/Next");
  click(M + "Hud/Previous");
  EXPECT_TRUE(shown(MRow + "Selected"));
  EXPECT_FALSE(shown(MRow + "Unlock"));
}

struct Items : StoreScreen {
  playerStoreManager* ps() { return path("ItemStore")->getComponent<playerStoreManager>(); }
  // Clicks the real button, so the steps obey whatever the screen does at its ends.
  void next(int n) {
    for (int i = 0; i < n; ++i) click(I + "Next");
  }
};

TEST_F(Items, AFreshInstallShowsTheFirstItemEquipped) {
  openItemStore();
  EXPECT_EQ(store().getInt("ItemOwned_0"), 1);
  EXPECT_EQ(text(I + "TopBar/Cash/Amount"), "$ 0");
  EXPECT_TRUE(shown(IRow + "Equipped"));
  EXPECT_FALSE(shown(IRow + "Equip"));
  EXPECT_FALSE(shown(IRow + "Buy"));
  EXPECT_TRUE(shown(IRow + "WatchVideo"));  // greyed until a video is ready
  EXPECT_FALSE(shown(I + "Previous"));
  EXPECT_TRUE(shown("Boutique/Character/Head Items/Item 0"));
  EXPECT_FALSE(shown("Boutique/Character/Head Items/Item 1"));
}

struct ItemCash {
  int cash;
  bool confirms;
};
class ItemPrices : public Items, public ::testing::WithParamInterface<ItemCash> {};

// Exactly one of the two panels must open, which is why the second check is the negation of the
// first.
TEST_P(ItemPrices, TheLabelsPriceDecidesBetweenConfirmationAndMessage) {
  store().setInt("Cash", GetParam().cash);
  openItemStore();
  next(3);  // the hard hat, labelled 2500
  // The number comes from the text of the plate's label, so changing the label in the scene
  // changes the price.
  EXPECT_EQ(ps()->ItemPrice, 2500);
  EXPECT_TRUE(shown("Boutique/Character/Head Items/Item 3"));
  EXPECT_TRUE(shown(I + "BottomPanel/Content/Plate 3/PriceTag"));
  EXPECT_FALSE(shown(I + "BottomPanel/Content/Plate 2"));
  EXPECT_EQ(path(I + "BottomPanel/Content/COMFORT Slider")->getComponent<Slider>()->value(), 4.0f);
  click(IRow + "Buy");
  EXPECT_EQ(shown(I + "ConfirmBuy"), GetParam().confirms);
  EXPECT_EQ(shown(I + "NECMessage"), !GetParam().confirms);
}

// The two sides of the limit: cash equal to the price of 2500 is enough, and one less is not.
INSTANTIATE_TEST_SUITE_P(Cash, ItemPrices,
                         ::testing::Values(ItemCash{2500, true}, ItemCash{2499, false}),
                         [](const auto& info) { return "cash" + std::to_string(info.param.cash); });

TEST_F(Items, BuyingShowsTheRestWithADollarSignAndEquipWritesBothKeys) {
  store().setInt("Cash", 2600);
  openItemStore();
  next(3);
  click(IRow + "Buy");
  EXPECT_EQ(text(I + "ConfirmBuy/Panel/Text"), "Buy the HARD HAT for $ 2500?");
  click(I + "ConfirmBuy/Panel/Yes");
  // 2600 less 2500. The 100 left makes a second payment visible, as it would take the cash to
  // -2400.
  EXPECT_EQ(store().getInt("Cash"), 100);
  EXPECT_EQ(text(I + "TopBar/Cash/Amount"), "$ 100");
  EXPECT_EQ(store().getInt("ItemOwned_3"), 1);
  EXPECT_FALSE(shown(I + "BottomPanel/Content/Plate 3/PriceTag"));
  EXPECT_TRUE(shown(IRow + "Equip"));
  // A second Yes on the same flag pays nothing more.
  ps()->YNButton("Yes");
  EXPECT_EQ(store().getInt("Cash"), 100);
  click(IRow + "Equip");
  EXPECT_EQ(store().getInt("EquipeItem"), 3);
  // Equip writes the same index under both keys, and both must follow the choice.
  EXPECT_EQ(store().getInt("CurrentItem"), 3);
  EXPECT_TRUE(shown(IRow + "Equipped"));
  // The hat is all that was bought: the showroom's car 3 is still for sale.
  EXPECT_EQ(store().getInt("BuyItem_3"), 0);
}

TEST_F(Items, AFlagLeftFromAnEarlierBuyCannotBuyAnotherItemBeyondTheCash) {
  store().setInt("Cash", 900);
  openItemStore();
  // One step from the first item reaches the beanie, and buying it leaves 900 - 800 = 100.
  next(1);  // beanie, 800
  click(IRow + "Buy");
  click(I + "ConfirmBuy/Panel/Yes");
  ASSERT_EQ(store().getInt("Cash"), 100);
  // The step moves the current item while the earlier purchase's flag might still be set. If Yes
  // relied on that flag alone, the cash would go to 100 - 1500 = -1400.
  next(1);                // cowboy hat, 1500
  ps()->YNButton("Yes");  // no Buy in between
  EXPECT_EQ(store().getInt("Cash"), 100);
  EXPECT_EQ(store().getInt("ItemOwned_2"), 0);
}

TEST_F(Items, NamesAreExactAndEquipOnAnUnownedItemKeepsItsBuyButton) {
  openItemStore();
  // The match is case sensitive: "next" is not "Next", so the index stays at 0.
  ps()->BtnController("next");
  EXPECT_EQ(ps()->arrayIndex, 0);
  next(1);
  click(IRow + "Buy");  // no cash: the message
  click(I + "NECMessage/Panel/OK");
  // Called directly, since an item not owned shows Buy in place of Equip. The call must leave both
  // the saved choice and the row of buttons alone.
  ps()->BtnController("Equipe");
  EXPECT_EQ(store().getInt("EquipeItem"), 0);
  EXPECT_TRUE(shown(IRow + "Buy"));
  EXPECT_FALSE(shown(IRow + "Equipped"));
}

TEST_F(Items, ClicksSoundOnlyWithTheSoundKeySet) {
  openItemStore();
  // The trailing underscore keeps this variable from hiding the fixture's click() method.
  AudioSource* click_ = ps()->BtnClickSound.get();
  ASSERT_NE(click_, nullptr);
  ps()->BtnController("Next");
  EXPECT_FALSE(click_->isPlaying());
  // Set with the store already open, so the key has to be read at each press and not only once at
  // opening.
  store().setInt("Sound", 1);
  ps()->BtnController("Next");
  EXPECT_TRUE(click_->isPlaying());
}

TEST_F(Items, BackLoadsTheMenuAndProceedTheLevelSelection) {
  openItemStore();
  click(I + "BottomPanel/Content/Buttons/Proceed");
  // The new scene is looked at only after some frames, which give the load time to take effect.
  world.frames(3);
  ASSERT_EQ(world.engine().activeSceneName(), "LevelSelection");
  EXPECT_TRUE(shown("MenuCanvas/LevelSelection"));
  EXPECT_FALSE(shown("MenuCanvas/MenuButtons"));
  // Proceed has left the item store, so it must be loaded again before Back can be pressed.
  ASSERT_TRUE(world.loadScene("ItemStore"));
  world.frames(2);
  click(I + "TopBar/Back");
  world.frames(2);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
}

}  // namespace

namespace {

// The equipped item is worn by the on-foot character in the levels; a damaged choice shows none.
TEST(WornItem, TheCharacterWearsTheEquippedItemOnly) {
  // Each case gets a World of its own, so neither settings nor log lines carry over. There are
  // five items, 0 to 4, so 9 is out of range; its -1 equals no index in the loop, which means that
  // all five must be hidden.
  for (auto [equipped, shownIndex] : {std::pair{2, 2}, std::pair{0, 0}, std::pair{9, -1}}) {
    World w;
    settingsOf(w.engine()).setInt("Level_Number", 1);
    settingsOf(w.engine()).setInt("EquipeItem", equipped);
    ASSERT_TRUE(w.loadScene("GamePlay"));
    w.frames(2);
    GameObject* items = w.findAny("Level 1")->findPath("Missions/OnFoot/Player/Items");
    ASSERT_NE(items, nullptr);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(items->findChild("Item " + std::to_string(i))->activeSelf(), i == shownIndex)
          << equipped << " " << i;
    // The damaged choice gives one line in the log and a valid one gives none.
    EXPECT_EQ(w.log().count("EquipeItem holds"), shownIndex < 0 ? 1 : 0);
  }
}

}  // namespace
