// Layout by the shorter side and boxes that shrink to fit a narrow screen; the back key going to
// the topmost panel with a back action; the drag controls (steering wheel and joystick).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_dial.h"
#include "platform/ui/drag_stick.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "ui_fixture.h"

using namespace kb;
using namespace kb::test;

namespace {

TEST(CanvasScale, ByTheShorterSideLandscapeOrPortrait) {
  const glm::vec2 ref{1280, 720};
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{2340, 1080}, 1.5f}, Case{{720, 1560}, 1.0f},
                        Case{{1920, 1080}, 1.5f}, Case{{0, 720}, 1.0f}})
    EXPECT_FLOAT_EQ(canvasScaleByShorterSide(c.screen, ref), c.scale)
        << c.screen.x << "x" << c.screen.y;
}

TEST(FitInside, ShrinksOnlyWhatDoesNotFitAndMovesItInside) {
  const LayoutBox parent{{0, 0}, {720, 1560}};
  // 760 wide with a 10-unit margin each side at scale 1: 700 / 760 of the scale.
  EXPECT_NEAR(fittingScale(parent, {{-20, 600}, {740, 1000}}, 1.0f, 10.0f), 700.0f / 760.0f, 1e-5f);
  EXPECT_FLOAT_EQ(fittingScale(parent, {{100, 100}, {600, 400}}, 1.0f, 10.0f), 1.0f);
  // Too tall as well as too wide: the tighter side decides.
  EXPECT_NEAR(fittingScale({{0, 0}, {400, 200}}, {{0, 0}, {800, 800}}, 2.0f, 0.0f), 0.5f, 1e-5f);

  const LayoutBox moved = keepInside(parent, {{-30, 1500}, {270, 1600}});
  EXPECT_EQ(moved.min, glm::vec2(0, 1460));
  EXPECT_EQ(moved.max, glm::vec2(300, 1560));
  const LayoutBox tooBig = keepInside(parent, {{-50, 0}, {770, 100}});
  EXPECT_EQ(tooBig.min.x, -50.0f);  // wider than the parent: left where it is
}

const char* kDialog = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "scaleWithShorterSide": true}], "children": [
    {"name": "Box", "components": [{"type": "UiRect", "sizeDelta": [760, 400], "shrinkToFit": true, "fitMargin": 10},
                                   {"type": "Image"}],
     "children": [{"name": "Ok", "components": [
        {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 60]},
        {"type": "Image"}, {"type": "Text", "text": "OK", "fontSize": 30}]}]}
  ]}
])";

TEST(FitInside, ADialogForWideScreensStaysWholeOnAPortraitPhone) {
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(720, 1560), glm::vec2(2340, 1080)}) {
    UiWorld w(kDialog, screen);
    w.world.frames(1);
    const UiNode box = w.node("Box"), ok = w.node("Ok");
    EXPECT_GE(box.rect.x, 0.0f) << screen.x;
    EXPECT_LE(box.rect.x + box.rect.w, screen.x) << screen.x;
    // Its contents shrink with it: the button stays in the box's corner at the box's scale.
    EXPECT_NEAR(ok.rect.x + ok.rect.w, box.rect.x + box.rect.w, 0.01f);
    EXPECT_NEAR(ok.rect.w, 200.0f * ok.scale, 0.01f);
    EXPECT_FLOAT_EQ(box.scale, ok.scale);
  }
  UiWorld phone(kDialog, {720, 1560});
  phone.world.frames(1);
  EXPECT_NEAR(phone.node("Box").rect.w, 700.0f, 0.01f);
}

// A timer at the top, a button at the bottom and a full-screen shade, as on the game's screens.
const char* kTopAndBottom = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "scaleWithShorterSide": true}], "children": [
    {"name": "Shade", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "Timer", "components": [
      {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [200, 60]},
      {"type": "Image"}]},
    {"name": "Go", "components": [
      {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [200, 60]},
      {"type": "Button"}, {"type": "Image"}]}
  ]}
])";

// While a banner covers the top of the screen, what is anchored to the top comes down below it,
// the rest keeps its place, and presses land where things are drawn.
TEST(TopInset, TheInterfaceLaysOutBelowAStripKeptFree) {
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(720, 1560)}) {
    UiWorld w(kTopAndBottom, screen);
    const float banner = screen.y * 0.075f;
    w.ui.setTopInset(banner);
    w.world.frames(1);
    const UiNode timer = w.node("Timer"), go = w.node("Go"), shade = w.node("Shade");
    EXPECT_NEAR(timer.rect.y, banner, 0.01f) << screen.y;
    EXPECT_NEAR(shade.rect.y, banner, 0.01f);
    EXPECT_NEAR(shade.rect.y + shade.rect.h, screen.y, 0.01f);
    EXPECT_NEAR(go.rect.y + go.rect.h, screen.y, 0.01f) << "the bottom stays at the bottom";
    EXPECT_LE(timer.rect.w, 200.0f * std::min(screen.x, screen.y) / 720.0f + 0.01f);
    int clicks = 0;
    w.get<Button>("Go").onClick.addListener([&](const Value&) { ++clicks; });
    w.click({go.rect.x + go.rect.w / 2, go.rect.y + go.rect.h / 2});
    EXPECT_EQ(clicks, 1);
    w.ui.setTopInset(0.0f);  // the banner hidden: back to the top
    EXPECT_NEAR(w.node("Timer").rect.y, 0.0f, 0.01f);
  }
}

// A menu column at the left of a wide screen goes to the bottom middle of a phone held upright.
TEST(PortraitPlacement, ABoxMovesOnATallScreenAndKeepsItsSize) {
  const char* scene = R"([
    {"name": "Canvas", "components": [{"type": "Canvas", "scaleWithShorterSide": true}], "children": [
      {"name": "Column", "components": [{"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
        "pivot": [0, 0.5], "anchoredPosition": [60, 0], "sizeDelta": [360, 420], "portrait": true,
        "portraitAnchor": [0.5, 0], "portraitPivot": [0.5, 0], "portraitPosition": [0, 100]}]}]}
  ])";
  UiWorld wide(scene, {1280, 720});
  const PixelRect w = wide.node("Column").rect;
  EXPECT_FLOAT_EQ(w.x, 60.0f);
  EXPECT_FLOAT_EQ(w.y, 150.0f);
  UiWorld tall(scene, {720, 1560});
  const PixelRect t = tall.node("Column").rect;
  EXPECT_FLOAT_EQ(t.x, 180.0f);
  EXPECT_FLOAT_EQ(t.y + t.h, 1460.0f);
  EXPECT_FLOAT_EQ(t.w, 360.0f);
  EXPECT_FLOAT_EQ(t.h, 420.0f);
}

const char* kPanels = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hud", "components": [{"type": "UiRect"}, {"type": "BackAction"}]},
    {"name": "Dialog", "active": false, "components": [{"type": "UiRect"}, {"type": "BackAction"}]},
    {"name": "Decor", "components": [{"type": "UiRect"}, {"type": "Image"}]}
  ]},
  {"name": "Settings", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"name": "SettingsPanel", "active": false, "components": [{"type": "UiRect"}, {"type": "BackAction"}]}
  ]}
])";

TEST(BackKey, GoesToTheTopmostShownPanelWithAnAction) {
  UiWorld w(kPanels);
  std::vector<std::string> got;
  for (const char* n : {"Hud", "Dialog", "SettingsPanel"})
    w.get<BackAction>(n).onBack.addListener([&got, n](const Value&) { got.push_back(n); });
  auto show = [&](const char* n, bool on) { w.world.findAny(n)->setActive(on); };

  EXPECT_TRUE(w.ui.backPressed());  // only the HUD's: the image above it has no action
  show("Dialog", true);
  EXPECT_TRUE(w.ui.backPressed());  // the dialog, drawn over the HUD
  show("SettingsPanel", true);
  EXPECT_TRUE(w.ui.backPressed());  // a canvas sorted higher is on top
  EXPECT_EQ(got, (std::vector<std::string>{"Hud", "Dialog", "SettingsPanel"}));

  for (const char* n : {"Hud", "Dialog", "SettingsPanel"}) show(n, false);
  EXPECT_FALSE(w.ui.backPressed());  // none shown: the press is the caller's
}

// The wheel's centre is (640, 360); the stick's (200, 500) with a radius of 100.
const char* kControls = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Wheel", "components": [{"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "Image"},
                                     {"type": "DragDial", "maxAngle": 90, "threshold": 10, "returnSpeed": 180}]},
    {"name": "Stick", "components": [{"type": "UiRect", "anchoredPosition": [-440, -140], "sizeDelta": [200, 200]},
                                     {"type": "Image"}, {"type": "DragStick", "threshold": 0.3}],
     "children": [{"name": "Knob", "components": [{"type": "UiRect", "sizeDelta": [60, 60]}, {"type": "Image"}]}]}
  ]}
])";

TEST(SteeringWheel, TurnsWithTheDragUpToItsLimitAndSpringsBack) {
  UiWorld w(kControls);
  auto& dial = w.get<DragDial>("Wheel");
  std::vector<std::string> events;
  dial.onTurnLeft.addListener([&](const Value&) { events.push_back("left"); });
  dial.onTurnRight.addListener([&](const Value&) { events.push_back("right"); });
  dial.onCentre.addListener([&](const Value&) { events.push_back("centre"); });

  w.press({640, 260});  // the top of the rim
  w.move({740, 360});   // a quarter turn clockwise: right
  EXPECT_NEAR(dial.angle(), 90.0f, 0.01f);
  w.move({640, 460});  // further round: held at the limit
  EXPECT_NEAR(dial.angle(), 90.0f, 0.01f);
  w.move({740, 360});  // back a quarter from there: the middle
  EXPECT_NEAR(dial.angle(), 0.0f, 0.01f);
  w.move({640, 260});  // and on: a quarter turn left
  EXPECT_NEAR(dial.angle(), -90.0f, 0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"right", "centre", "left"}));

  w.release({640, 260});
  w.world.seconds(0.25);  // 180 degrees a second: 45 back
  EXPECT_NEAR(dial.angle(), -45.0f, 3.5f);
  w.world.seconds(0.5);
  EXPECT_EQ(dial.angle(), 0.0f);
  EXPECT_EQ(events.back(), "centre");
}

// The wheel follows the finger degree by degree, not in steps: its picture turns by the angle and
// the steering it reports is the angle over the limit, part way when turned part way.
TEST(SteeringWheel, FollowsTheDragSmoothlyAndSteersPartWay) {
  UiWorld w(kControls);
  auto& dial = w.get<DragDial>("Wheel");
  auto& image = w.get<Image>("Wheel");
  float steering = 0.0f;
  dial.onTurn.addListener([&](const Value& v) { steering = std::get<float>(v); });
  w.press({640, 260});  // the top of the rim, 100 pixels above the centre
  for (float degrees : {3.0f, 7.0f, 22.5f, 40.0f, 61.0f}) {
    const float a = glm::radians(degrees);
    w.move({640 + 100 * std::sin(a), 360 - 100 * std::cos(a)});
    EXPECT_NEAR(dial.angle(), degrees, 0.2f);
    EXPECT_NEAR(image.rotation, degrees, 0.2f);
    EXPECT_NEAR(steering, degrees / 90.0f, 0.003f);
  }
  w.release({640, 260});
  w.world.seconds(1.0);
  EXPECT_EQ(image.rotation, 0.0f);
  EXPECT_EQ(steering, 0.0f);
}

TEST(SteeringWheel, ACrossingOfTheBackOfTheWheelIsATurnNotAJump) {
  UiWorld w(kControls);
  auto& dial = w.get<DragDial>("Wheel");
  w.press({540, 350});  // left, a little above the centre line (-174 degrees)
  w.move({540, 370});   // a little below it (+174): the short way round is 11 degrees, to the left
  EXPECT_NEAR(dial.angle(), -11.4f, 0.5f);
}

TEST(Joystick, TheKnobFollowsInsideTheBaseAndEachAxisReportsItsSide) {
  UiWorld w(kControls);
  auto& stick = w.get<DragStick>("Stick");
  stick.knob = Ref<GameObject>(w.world.find("Knob"));
  std::vector<std::string> events;
  for (auto [signal, name] : {std::pair{&stick.onLeft, "left"},
                              {&stick.onRight, "right"},
                              {&stick.onHorizontalCentre, "x0"},
                              {&stick.onUp, "up"},
                              {&stick.onDown, "down"},
                              {&stick.onVerticalCentre, "y0"}})
    signal->addListener([&events, n = name](const Value&) { events.push_back(n); });

  w.press({200, 500});
  EXPECT_TRUE(events.empty());  // in the middle: nothing yet
  w.move({200, 300});           // twice the radius up: held at the rim
  EXPECT_NEAR(stick.value().y, 1.0f, 1e-5f);
  EXPECT_EQ(w.get<UiRect>("Knob").anchoredPosition, glm::vec2(0, 100));
  w.move({260, 500});  // right, inside the base
  EXPECT_NEAR(stick.value().x, 0.6f, 1e-5f);
  w.release({260, 500});
  EXPECT_EQ(stick.value(), glm::vec2(0.0f));
  EXPECT_EQ(w.get<UiRect>("Knob").anchoredPosition, glm::vec2(0.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"up", "right", "y0", "x0"}));
}

}  // namespace
