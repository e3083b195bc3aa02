// Damaged scene data and saved values: a scene the screens cannot work with is refused when it is
// loaded (and by `kerbside validate`); a stored value out of range gives one error line, is left
// as it was, and the screen carries on.
#include <gtest/gtest.h>

#include "platform/scenefile/scene_file.h"
#include "platform/ui/text.h"
#include "store/player_store_manager.h"
#include "store/store_manager.h"
#include "store_screen.h"

using namespace kb;
using namespace kb::test;

namespace {

// Most checks here are driven by tables: a row becomes a scene text or a saved key, a screen is
// opened on it, and the row's message is looked up in the log. The scene tests build their own
// World and load a small scene written in place, while those on StoreScreen write the key first
// and then open the showroom or the item store, so the opening screen meets the damage. Error
// counts are compared with exactly 1, so a repeated complaint fails just as a missing one does.
// Where a sale must not happen, the saved cash and ownership keys are checked as well as the
// buttons.
struct BadScene {
  const char* what;
  const char* components;  // the store component of a one-object scene with three images b0..b2
  // Part of the expected line is enough, as it is searched for anywhere in the last log entry.
  const char* message;
};

class RefusedScenes : public ::testing::TestWithParam<BadScene> {};

TEST_P(RefusedScenes, AreRefusedWithOneLineNamingTheProblem) {
  World w;
  // The fixed part supplies the ids the rows refer to: bars b0 to b2, objects ob0 to ob2, and
  // labels l0, which reads as a number, and l1, which does not. The row's component lands in the
  // open "components" array of Screen, and the closing "]}]}" ends that array, the object, the
  // object list and the scene.
  const std::string scene = std::string(R"({"objects": [
    {"name": "B0", "id": "ob0", "components": [{"type": "Image", "id": "b0"}]},
    {"name": "B1", "id": "ob1", "components": [{"type": "Image", "id": "b1"}]},
    {"name": "B2", "id": "ob2", "components": [{"type": "Image", "id": "b2"}]},
    {"name": "L0", "components": [{"type": "Text", "id": "l0", "text": "2500"}]},
    {"name": "L1", "components": [{"type": "Text", "id": "l1", "text": "12a"}]},
    {"name": "Screen", "components": [)") +
                            GetParam().components + "]}]}";
  w.addScene("Bad", scene);
  EXPECT_FALSE(w.loadScene("Bad"));
  // This has to stop the test on failure, because back() on an empty log is undefined.
  ASSERT_EQ(w.log().errorCount(), 1);
  EXPECT_NE(w.log().entries().back().text.find(GetParam().message), std::string::npos)
      << w.log().entries().back().text;
  // A refused scene must leave nothing half built behind it.
  EXPECT_TRUE(w.engine().sceneRoots().empty());
}

// Each row breaks one rule and keeps the rest in order, so its message cannot come from another
// check. The last row, for example, names the readable label l0 for both prices, which leaves the
// single entry in FirstValues against two items as the only fault.
INSTANTIATE_TEST_SUITE_P(
    Store, RefusedScenes,
    ::testing::Values(
        BadScene{
            "more cars than records",
            R"({"type": "StoreManager", "Items": 2, "specsSlider": ["b0", "b1", "b2"], "ModelSpecs": [{"Price": 5}]})",
            "Items is 2 but ModelSpecs holds only 1"},
        BadScene{
            "two bars",
            R"({"type": "StoreManager", "Items": 1, "specsSlider": ["b0", "b1"], "ModelSpecs": [{}]})",
            "specsSlider must hold 3 bars, not 2"},
        BadScene{
            "a rating over 100",
            R"({"type": "StoreManager", "Items": 1, "specsSlider": ["b0", "b1", "b2"], "ModelSpecs": [{"Speed": 120}]})",
            "a rating must lie in 0 to 100"},
        BadScene{"more models than records",
                 R"({"type": "JetSelection", "Items": 3, "ModelSpecs": [{}]})",
                 "Items is 3 but ModelSpecs holds only 1"},
        BadScene{
            "a price label that is not a number",
            R"({"type": "playerStoreManager", "itemSwipe": ["ob0", "ob1"], "ModelSwipe": ["ob0", "ob1"],
                     "FirstValues": [1, 2], "SecondValues": [1, 2], "ThirdValues": [1, 2],
                     "ItemPrices": ["l0", "l1"], "ItemPricesImages": ["ob0", "ob1"]})",
            "ItemPrices[1] reads \"12a\""},
        BadScene{
            "a value array short of the items",
            R"({"type": "playerStoreManager", "itemSwipe": ["ob0", "ob1"], "ModelSwipe": ["ob0", "ob1"],
                     "FirstValues": [1], "SecondValues": [1, 2], "ThirdValues": [1, 2],
                     "ItemPrices": ["l0", "l0"], "ItemPricesImages": ["ob0", "ob1"]})",
            "FirstValues holds 1, itemSwipe 2"}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Test names may hold only letters, digits and underscores, so "two bars" becomes
      // "two_bars". The cast is needed because isalnum is undefined for negative char values.
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// A car priced below 0 is left out of sale: the scene still loads with one error line naming the
// field, that car shows NOT FOR SALE with no Buy (pressing Buy anyway does nothing), and the
// others sell as before. `validate` still reports it as a problem.
TEST(NegativePrice, LeavesThatCarOutOfSaleAndTheRestOfTheStoreWorking) {
  // The car at -5 stands between two with valid prices, so the steps below must land on it and
  // then get past it.
  const char* scene = R"({"objects": [
    {"name": "B0", "components": [{"type": "Image", "id": "b0"}]},
    {"name": "B1", "components": [{"type": "Image", "id": "b1"}]},
    {"name": "B2", "components": [{"type": "Image", "id": "b2"}]},
    {"name": "Price", "components": [{"type": "Text", "id": "price"}]},
    {"name": "Buy", "id": "buy"}, {"name": "Confirm", "id": "confirm", "active": false},
    {"name": "Store", "components": [{"type": "StoreManager", "Items": 3, "specsSlider": ["b0", "b1", "b2"],
      "PriceText": "price", "buyButton": "buy", "ConfirmBuy": "confirm",
      "ModelSpecs": [{"Price": 0}, {"Price": -5}, {"Price": 100}]}]}]})";
  // The scene builder, called directly, reports the negative price in its error field, while the
  // load below logs it and still succeeds.
  EXPECT_NE(
      buildSceneText(scene, "Cars.json", nullptr)
          .error.find("ModelSpecs[1].Price cannot be negative, got -5; that car is not for sale"),
      std::string::npos);

  World w;
  // 500 covers the dearest car here, so a refused sale cannot be put down to a lack of cash.
  settingsOf(w.engine()).setInt("Cash", 500);
  w.addScene("Cars", scene);
  ASSERT_TRUE(w.loadScene("Cars"));
  w.frames(1);
  ASSERT_EQ(w.log().errorCount(), 1);
  EXPECT_NE(w.log().entries().back().text.find("ModelSpecs[1].Price cannot be negative, got -5"),
            std::string::npos);
  auto* sm = w.component<StoreManager>("Store");
  sm->Next();
  EXPECT_EQ(w.component<Text>("Price")->text, "NOT FOR SALE");
  EXPECT_FALSE(w.findAny("Buy")->activeSelf());
  // Both methods are called directly because the Buy button is hidden. Yes follows to show that
  // the refused Buy left nothing to confirm: a sale at -5 would set BuyItem_1 and raise the cash
  // from 500 to 505.
  sm->Buy();
  sm->Yes();
  EXPECT_FALSE(w.findAny("Confirm")->activeSelf());
  EXPECT_EQ(settingsOf(w.engine()).getInt("BuyItem_1"), 0);
  EXPECT_EQ(settingsOf(w.engine()).getInt("Cash"), 500);
  sm->Next();
  EXPECT_EQ(w.component<Text>("Price")->text, "$ 100");
  EXPECT_TRUE(w.findAny("Buy")->activeSelf());
  sm->Buy();
  EXPECT_TRUE(w.findAny("Confirm")->activeSelf());
  sm->Yes();
  EXPECT_EQ(settingsOf(w.engine()).getInt("BuyItem_2"), 1);
  // 500 less the price of 100.
  EXPECT_EQ(settingsOf(w.engine()).getInt("Cash"), 400);
  // Still the one error from loading: stepping onto the unpriced car and pressing Buy there add no
  // more.
  EXPECT_EQ(w.log().errorCount(), 1);
}

// Stored values no screen should hold: one error line each, the value left alone.
struct BadValue {
  const char* key;
  int value;
  // Picks the screen that reads the key: the showroom for "EquipedItem", the item store for
  // "EquipeItem". The two keys differ by one letter and must not be merged.
  bool itemStore;
  const char* message;
};
class DamagedValues : public StoreScreen, public ::testing::WithParamInterface<BadValue> {};

TEST_P(DamagedValues, GiveOneErrorLineAndAreNotOverwritten) {
  const BadValue b = GetParam();
  store().setInt(b.key, b.value);
  if (b.itemStore)
    openItemStore();
  else
    openShowroom();
  // Several frames are run so that a screen complaining on each update would push the count above
  // 1.
  world.frames(5);
  EXPECT_EQ(world.log().errorCount(), 1);
  // The whole log is searched, since the error need not be the last entry, and the level is
  // checked so that an ordinary line with the same words does not pass.
  bool found = false;
  for (const auto& e : world.log().entries())
    if (e.level == LogLevel::Error && e.text.find(b.message) != std::string::npos) found = true;
  EXPECT_TRUE(found) << b.message;
  // A value out of range is not clamped or reset in the store: 9 stays 9 and -1 stays -1.
  EXPECT_EQ(store().getInt(b.key), b.value);
}

INSTANTIATE_TEST_SUITE_P(Keys, DamagedValues,
                         ::testing::Values(BadValue{"EquipedItem", 9, false, "EquipedItem holds 9"},
                                           BadValue{"EquipedItem", -1, false,
                                                    "EquipedItem holds -1"},
                                           BadValue{"EquipeItem", 5, true, "EquipeItem holds 5"}),
                         [](const auto& info) {
                           // A minus sign is not allowed in a test name, so -1 gives
                           // "EquipedItem_minus1" and 9 gives "EquipedItem_9".
                           const int v = info.param.value;
                           return std::string(info.param.key) + (v < 0 ? "_minus" : "_") +
                                  std::to_string(v < 0 ? -v : v);
                         });

// A damaged "Cash" (below 0, or stored as a number with a fraction) reads as 0 cash in both
// stores: one error line naming the key per opening, "$ 0" shown, a car not affordable, and the
// stored value left as it was. (A value beyond 32 bits already reads 0 from the settings store.)
struct BadCash {
  // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  // Chooses the type the key is written with, and so the getter that must read it back at the end.
  bool fractional;
  bool itemStore;
  const char* message;
};
class DamagedCash : public StoreScreen, public ::testing::WithParamInterface<BadCash> {};

TEST_P(DamagedCash, ReadsAsNoCashWithOneErrorLine) {
  const BadCash b = GetParam();
  if (b.fractional)
    store().setFloat("Cash", 5000.5f);
  else
    store().setInt("Cash", -300);
  // Both screens name their cash label, Next button and message alike below this prefix; only the
  // way to Buy differs.
  const std::string top = b.itemStore ? "ItemCanvas/" : "MenuCanvas/StorePanel/";
  if (b.itemStore)
    openItemStore();
  else
    openShowroom();
  world.frames(3);
  EXPECT_EQ(text(top + "TopBar/Cash/Amount"), "$ 0");
  // The first car or item is owned from the start, so one step is needed to reach something with a
  // price.
  click(top + "Next");
  if (b.itemStore)
    path("ItemStore")->getComponent<playerStoreManager>()->BtnController("Buy");
  else
    click(top + "BottomPanel/Content/Buttons/Buy");
  // The message proves that the price was compared with 0: the stored 5000.5, if it counted, would
  // cover the second car or item.
  EXPECT_TRUE(shown(top + "NECMessage"));
  // Opening, stepping and pressing Buy together give one line, so later reads of the same damaged
  // key must stay silent.
  EXPECT_EQ(world.log().errorCount(), 1);
  EXPECT_EQ(world.log().count(b.message), 1);
  if (b.fractional)
    EXPECT_FLOAT_EQ(store().getFloat("Cash"), 5000.5f);
  else
    EXPECT_EQ(store().getInt("Cash"), -300);
}

INSTANTIATE_TEST_SUITE_P(
    Cash, DamagedCash,
    ::testing::Values(
        BadCash{"showroom_negative", false, false, "store: Cash holds -300, below 0; reading 0"},
        BadCash{"showroom_fractional", true, false,
                "store: Cash holds 5000.5 as a decimal number, not a whole one; reading 0"},
        BadCash{"items_negative", false, true, "store: Cash holds -300, below 0; reading 0"},
        BadCash{"items_fractional", true, true,
                "store: Cash holds 5000.5 as a decimal number, not a whole one; reading 0"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StoreScreen, AnOwnershipValueOtherThanOneSellsTheCarAgainRatherThanGivingItAway) {
  // Only 1 means owned. Treating any value but 0 as owned would give this car away.
  store().setInt("BuyItem_1", 3);
  store().setInt("Cash", 0);
  openShowroom();
  click("MenuCanvas/StorePanel/Next");
  EXPECT_EQ(world.log().count("store: BuyItem_1 holds 3, not 0 or 1; treated as not owned"), 1);
  EXPECT_EQ(store().getInt("BuyItem_1"), 3);
  // Buy is offered even with no cash, because the cash is compared with the price when the button
  // is pressed.
  EXPECT_TRUE(shown("MenuCanvas/StorePanel/BottomPanel/Content/Buttons/Buy"));
  EXPECT_FALSE(shown("MenuCanvas/StorePanel/BottomPanel/Content/Buttons/Select"));
}

TEST_F(StoreScreen, APriceLabelChangedToTextThatIsNoNumberCannotBeBought) {
  store().setInt("Cash", 9000);
  openItemStore();
  // The label is changed after the scene has loaded, so the check of ItemPrices at loading has
  // already passed and the screen must read the text again when it steps to the item.
  Text* label = path("ItemCanvas/BottomPanel/Content/Plate 1/PriceTag/Price")->getComponent<Text>();
  label->text = "free!";
  click("ItemCanvas/Next");
  EXPECT_EQ(world.log().errorCount(), 1);
  EXPECT_FALSE(shown("ItemCanvas/BottomPanel/Content/Buttons/Buy"));
  auto* ps = path("ItemStore")->getComponent<playerStoreManager>();
  // Buy is hidden by now, so both calls go straight to the store. The cash of 9000 rules out a
  // refusal for want of money.
  ps->BtnController("Buy");
  ps->YNButton("Yes");
  EXPECT_FALSE(shown("ItemCanvas/ConfirmBuy"));
  EXPECT_EQ(store().getInt("Cash"), 9000);
  EXPECT_EQ(store().getInt("ItemOwned_1"), 0);
}

}  // namespace
