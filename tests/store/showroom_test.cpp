// The car showroom of the main menu, pressed through its buttons: buying with saved cash after a
// confirmation, the not-enough-cash message, selecting, Play, the step buttons at the ends, the
// camera glide and the rating bars.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "store/store_manager.h"
#include "store_screen.h"

using namespace kb;
using namespace kb::test;

namespace {

const std::string P = "MenuCanvas/StorePanel/";
const std::string Row = P + "BottomPanel/Content/Buttons/";

struct Showroom : StoreScreen {
  StoreManager* sm() { return path("MenuCanvas/StorePanel")->getComponent<StoreManager>(); }
  void next(int times) {
    for (int i = 0; i < times; ++i) click(P + "Next");
  }
};

// The first car is owned and, with "EquipedItem" at 0, the selected one: SELECTED stands where
// Select would, with Play beside it.
TEST_F(Showroom, AFreshInstallShowsNoCashTheFirstCarOwnedAndSelectedAndOnlyNext) {
  openShowroom();
  EXPECT_EQ(text(P + "TopBar/Cash/Amount"), "$ 0");
  EXPECT_EQ(store().getInt("BuyItem_0"), 1);
  EXPECT_TRUE(shown(Row + "Selected"));
  EXPECT_FALSE(shown(Row + "Select"));
  EXPECT_FALSE(shown(Row + "Buy"));
  EXPECT_TRUE(shown(Row + "Play"));
  EXPECT_FALSE(shown(P + "Previous"));
  EXPECT_TRUE(shown(P + "Next"));
  EXPECT_EQ(text(P + "BottomPanel/Content/PriceTag/Price"), "OWNED");
  EXPECT_EQ(text(P + "BottomPanel/Content/CarName"), "HATCHBACK");
  EXPECT_FALSE(shown("MenuCanvas/MenuButtons"));  // the menu makes way
}

// Cash against price: equal opens the confirmation, one less the message.
struct CashCase {
  int cash;
  int car;
  bool confirms;
};
class BuyingWithCash : public Showroom, public ::testing::WithParamInterface<CashCase> {};

TEST_P(BuyingWithCash, OpensTheConfirmationOnlyWhenTheCashCoversThePrice) {
  const CashCase c = GetParam();
  store().setInt("Cash", c.cash);
  openShowroom();
  next(c.car);
  click(Row + "Buy");
  EXPECT_EQ(shown(P + "ConfirmBuy"), c.confirms);
  EXPECT_EQ(shown(P + "NECMessage"), !c.confirms);
  if (!c.confirms) {
    click(P + "NECMessage/Panel/OK");
    EXPECT_FALSE(shown(P + "NECMessage"));
  }
  EXPECT_EQ(store().getInt("Cash"), c.cash);  // asking costs nothing
}

INSTANTIATE_TEST_SUITE_P(Prices, BuyingWithCash,
                         ::testing::Values(CashCase{1500, 1, true}, CashCase{1499, 1, false},
                                           CashCase{4500, 3, true}, CashCase{4499, 3, false},
                                           CashCase{0, 1, false}),
                         [](const auto& info) {
                           return "car" + std::to_string(info.param.car) + "_cash" +
                                  std::to_string(info.param.cash);
                         });

TEST_F(Showroom, BuyingTheSportsCarForItsPriceLeavesTheRestShownAtOnceAndSelectingItShowsPlay) {
  store().setInt("Cash", 5000);
  openShowroom();
  next(3);
  EXPECT_EQ(text(P + "BottomPanel/Content/PriceTag/Price"), "$ 4500");
  click(Row + "Buy");
  EXPECT_EQ(text(P + "ConfirmBuy/Panel/Text"), "Buy the SPORTS CAR for $ 4500?");
  click(P + "ConfirmBuy/Panel/Yes");
  EXPECT_EQ(store().getInt("Cash"), 500);
  EXPECT_EQ(text(P + "TopBar/Cash/Amount"), "$ 500");
  EXPECT_EQ(text(P + "BottomPanel/Content/PriceTag/Price"), "OWNED");
  EXPECT_EQ(store().getInt("BuyItem_3"), 1);
  EXPECT_FALSE(shown(P + "ConfirmBuy"));
  EXPECT_FALSE(shown(Row + "Buy"));
  EXPECT_FALSE(shown(Row + "Selected"));
  ASSERT_TRUE(shown(Row + "Select"));
  EXPECT_FALSE(shown(Row + "Play"));
  click(Row + "Select");
  EXPECT_EQ(store().getInt("EquipedItem"), 3);
  EXPECT_TRUE(shown(Row + "Play"));
  EXPECT_TRUE(shown(Row + "Selected"));
  EXPECT_FALSE(shown(Row + "Select"));
  // Away from the selected car Play and SELECTED go; back on it, both return.
  click(P + "Previous");
  EXPECT_FALSE(shown(Row + "Play"));
  EXPECT_FALSE(shown(Row + "Selected"));
  EXPECT_TRUE(shown(Row + "Buy"));
  click(P + "Previous");
  click(P + "Previous");  // the hatchback: owned, not selected
  EXPECT_TRUE(shown(Row + "Select"));
  EXPECT_FALSE(shown(Row + "Selected"));
  EXPECT_FALSE(shown(Row + "Play"));
  next(3);
  EXPECT_TRUE(shown(Row + "Play"));
  EXPECT_TRUE(shown(Row + "Selected"));
  click(P + "Next");  // the van, not owned
  EXPECT_FALSE(shown(Row + "Play"));
  EXPECT_FALSE(shown(Row + "Selected"));
  // Closing and opening the showroom again finds the sports car still chosen.
  click(P + "TopBar/Back");
  click("MenuCanvas/MenuButtons/Store");
  click(P + "Previous");
  EXPECT_TRUE(shown(Row + "Selected"));
  EXPECT_TRUE(shown(Row + "Play"));
}

TEST_F(Showroom, NoWayThroughTheDialogTakesCashBelowZero) {
  store().setInt("Cash", 3000);
  openShowroom();
  next(2);
  click(Row + "Buy");
  ASSERT_TRUE(shown(P + "ConfirmBuy"));
  store().setInt("Cash", 100);  // spent elsewhere while the dialog was open
  click(P + "ConfirmBuy/Panel/Yes");
  EXPECT_EQ(store().getInt("Cash"), 100);
  EXPECT_EQ(store().getInt("BuyItem_2"), 0);
  EXPECT_TRUE(shown(P + "NECMessage"));
  // Yes called straight, with no dialog at all, is held to the same rule.
  sm()->Yes();
  EXPECT_EQ(store().getInt("Cash"), 100);
}

TEST_F(Showroom, TheStepButtonsHideAtTheEndsAndNextLogsEachPress) {
  openShowroom();
  next(4);
  EXPECT_FALSE(shown(P + "Next"));
  EXPECT_TRUE(shown(P + "Previous"));
  EXPECT_EQ(sm()->arrayIndex, 4);
  sm()->Next();  // past the end: only the click and the log line
  EXPECT_EQ(sm()->arrayIndex, 4);
  EXPECT_EQ(world.log().count("Next"), 5);
}

TEST_F(Showroom, TheCameraComesToRestFifteenUnitsBeforeTheCarOnShow) {
  openShowroom();
  next(2);
  world.seconds(4.0);
  Camera* cam = sm()->StoreCamera.get();
  ASSERT_NE(cam, nullptr);
  const glm::vec3 want =
      sm()->ModelSpecs[2].itemPos - cam->transform().forward() * 15.0f + sm()->cameraOffset;
  const glm::vec3 at = cam->transform().position();
  EXPECT_NEAR(at.x, want.x, 0.01f);
  EXPECT_NEAR(at.y, want.y, 0.01f);
  EXPECT_NEAR(at.z, want.z, 0.01f);
}

TEST_F(Showroom, TheVideoRewardAddsAThousandAndHidesItsButtonForTheVisit) {
  store().setInt("Cash", 250);
  openShowroom();
  sm()->adReward();
  EXPECT_EQ(store().getInt("Cash"), 1250);
  EXPECT_EQ(text(P + "TopBar/Cash/Amount"), "$ 1250");
  EXPECT_FALSE(shown(Row + "WatchVideo"));
  click(P + "TopBar/Back");
  click("MenuCanvas/MenuButtons/Store");
  EXPECT_FALSE(shown(Row + "WatchVideo"));
}

TEST_F(Showroom, BackAndTheBackKeyReturnToTheMenuWithoutTheExitDialog) {
  openShowroom();
  click(P + "TopBar/Back");
  EXPECT_FALSE(shown("MenuCanvas/StorePanel"));
  EXPECT_TRUE(shown("MenuCanvas/MenuButtons"));
  click("MenuCanvas/MenuButtons/Store");
  auto& input = world.engine().service<Input>();
  input.injectKey(KeyCode::Escape, true);
  world.frames(5);  // the press closes the store; held on, it does not reach the menu beneath
  EXPECT_FALSE(shown("MenuCanvas/StorePanel"));
  EXPECT_FALSE(shown("MenuCanvas/ExitPanel"));
  input.injectKey(KeyCode::Escape, false);
  world.frames(2);
  EXPECT_FALSE(shown("MenuCanvas/ExitPanel"));
}

// A bar closes the fraction dt of its gap each frame: from 0 towards a rating of 50, 0.69 s of
// 60 fps frames bring it to about a quarter.
TEST(RatingBars, FillHalfTheWayToTheRatingInAboutSevenTenthsOfASecond) {
  World w;
  w.addScene("Bars", R"({"objects": [
    {"name": "B0", "components": [{"type": "Image", "id": "b0", "fillAmount": 0}]},
    {"name": "B1", "components": [{"type": "Image", "id": "b1", "fillAmount": 0}]},
    {"name": "B2", "components": [{"type": "Image", "id": "b2", "fillAmount": 0}]},
    {"name": "Store", "components": [{"type": "StoreManager", "Items": 1, "specsSlider": ["b0", "b1", "b2"],
      "ModelSpecs": [{"EngineRPM": 50, "Speed": 100, "Stability": 0, "Price": 10}]}]}]})");
  ASSERT_TRUE(w.loadScene("Bars"));
  auto fill = [&](const char* n) { return w.component<Image>(n)->fillAmount(); };
  w.frames(41);  // 41 frames of 1/60 s: 0.683 s
  EXPECT_NEAR(fill("B0"), 0.25f, 0.01f);
  EXPECT_NEAR(fill("B1"), 0.50f, 0.01f);
  EXPECT_EQ(fill("B2"), 0.0f);
  w.seconds(10.0);
  EXPECT_NEAR(fill("B0"), 0.5f, 0.001f);
}

}  // namespace

namespace {

TEST(OneCar, HidesBothStepButtonsAndStepsNowhere) {
  World w;
  w.addScene("One", R"({"objects": [
    {"name": "B0", "components": [{"type": "Image", "id": "b0"}]},
    {"name": "B1", "components": [{"type": "Image", "id": "b1"}]},
    {"name": "B2", "components": [{"type": "Image", "id": "b2"}]},
    {"name": "Next", "id": "next"}, {"name": "Previous", "id": "prev"},
    {"name": "Store", "components": [{"type": "StoreManager", "Items": 1, "specsSlider": ["b0", "b1", "b2"],
      "nextButton": "next", "previousButton": "prev", "ModelSpecs": [{"Price": 0}]}]}]})");
  ASSERT_TRUE(w.loadScene("One"));
  w.frames(1);
  EXPECT_FALSE(w.findAny("Next")->activeSelf());
  EXPECT_FALSE(w.findAny("Previous")->activeSelf());
  auto* sm = w.component<StoreManager>("Store");
  sm->Next();
  sm->Previous();
  EXPECT_EQ(sm->arrayIndex, 0);
  EXPECT_FALSE(w.findAny("Next")->activeSelf());
  EXPECT_EQ(w.log().count("Next"), 1);
}

}  // namespace
