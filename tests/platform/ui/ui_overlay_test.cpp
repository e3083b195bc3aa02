// Layout of scene widgets at two screen shapes, and what reaches the overlay: colours through
// group alpha, fills, tints for pressed and unavailable controls, text sizes and alignment.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace kb;
using namespace kb::test;

namespace {

// The margins are given in reference units, so the same scene can be checked at several scales.
// LowerHalf carries the one Text, which lets the layout test find its label without searching.
const char* kLayout =
    R"([{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
  {"name": "Frame", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}]},
  {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                     "anchoredPosition": [-10, -10], "sizeDelta": [200, 100]}],
   "children": [{"name": "LowerHalf", "components": [
     {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
     {"type": "Text", "text": "Score", "fontSize": 20, "alignment": "MiddleCenter"}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "UiRect"}, {"type": "Image"}]}
]}])";

void expectRect(const PixelRect& r, PixelRect e) {
  EXPECT_NEAR(r.x, e.x, 1e-2f);
  EXPECT_NEAR(r.y, e.y, 1e-2f);
  EXPECT_NEAR(r.w, e.w, 1e-2f);
  EXPECT_NEAR(r.h, e.h, 1e-2f);
}

// Offsets and sizes grow with the scale s while anchors follow the real screen. Corner starts at W
// - 210 * s because its 200 width and its 10 margin both scale; at 720x1560, s is about 1.104.
TEST(UiLayout, AnchoredRectsAtALandscapeAndATallScreen) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  // The default match of 0.5 scales by the geometric mean of the width and height ratios.
  for (const Case& c : {Case{{1280, 720}, 1.0f},
                        Case{{720, 1560}, std::sqrt(720.0f / 1280.0f * 1560.0f / 720.0f)}}) {
    SCOPED_TRACE(c.screen.x);
    UiWorld w(kLayout, c.screen);
    const float s = c.scale, W = c.screen.x, H = c.screen.y;
    expectRect(w.node("Canvas").rect, {0, 0, W, H});
    expectRect(w.node("Frame").rect, {20 * s, 20 * s, W - 40 * s, H - 40 * s});
    expectRect(w.node("Corner").rect, {W - 210 * s, 10 * s, 200 * s, 100 * s});
    expectRect(w.node("LowerHalf").rect, {W - 210 * s, 60 * s, 200 * s, 50 * s});
    // The parent is an index into the layout list, where a parent stands before its children:
    // Canvas is 0, Frame 1 and Corner 2.
    EXPECT_EQ(w.node("LowerHalf").parent, 2);  // Canvas, Frame, Corner, ...

    const auto label = texts(w.overlay());
    // ASSERT stops the test here, because the lines below read label[0] and an empty list would be
    // read out of bounds.
    ASSERT_EQ(label.size(), 1u);
    EXPECT_NEAR(label[0].fontSize, 20 * s, 1e-3f);
    EXPECT_EQ(label[0].hAlign, HAlign::Centre);
    EXPECT_EQ(label[0].vAlign, VAlign::Middle);
    expectRect(label[0].rect, w.node("LowerHalf").rect);
  }
}

TEST(UiLayout, InactiveObjectsAreLeftOut) {
  UiWorld w(kLayout);
  for (const UiNode& n : w.ui.layout()) EXPECT_NE(n.object->name, "Hidden");
  // Hidden has the scene's one Image and sets no colour, so white is the colour it would be drawn
  // with if it slipped through.
  EXPECT_TRUE(rectsOfColour(w.overlay(), {1, 1, 1, 1}).empty());
}

// Needs no scene, as the mapping is a plain function. The five cases together reach all three
// horizontal and all three vertical results.
TEST(UiLayout, TextAlignmentMapsToTheRenderer) {
  struct Case {
    TextAlignment a;
    HAlign h;
    VAlign v;
  };
  for (const Case& c : {Case{TextAlignment::UpperLeft, HAlign::Left, VAlign::Top},
                        Case{TextAlignment::UpperRight, HAlign::Right, VAlign::Top},
                        Case{TextAlignment::MiddleLeft, HAlign::Left, VAlign::Middle},
                        Case{TextAlignment::LowerCenter, HAlign::Centre, VAlign::Bottom},
                        Case{TextAlignment::LowerRight, HAlign::Right, VAlign::Bottom}}) {
    const auto [h, v] = overlayAlignment(c.a);
    EXPECT_EQ(h, c.h) << static_cast<int>(c.a);
    EXPECT_EQ(v, c.v) << static_cast<int>(c.a);
  }
}

// The images have different colours, so a test can pick one out of the overlay by colour alone.
// With the canvas centre at (640, 360) and positions counted upwards, Play is at the centre, Shop
// is centred on (840, 360) and Sound on (640, 160). Sound's "graphic" refers to its check mark by
// the child's id, not its name.
const char* kLooks = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Outer", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
    {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
      {"name": "Faded", "components": [{"type": "UiRect", "anchoredPosition": [-400, 0]}, {"type": "Image", "color": [1, 0, 0, 0.8]}]},
      {"name": "FadedLabel", "components": [{"type": "UiRect"}, {"type": "Text", "text": "Hi", "color": [0, 0, 1, 1]}]}]}]},
  {"name": "Timer", "components": [{"type": "UiRect", "anchoredPosition": [-200, 0]},
                                   {"type": "Image", "color": [0, 0, 1, 1], "fillMethod": "Vertical", "fillAmount": 0.3}]},
  {"name": "Clock", "components": [{"type": "UiRect", "anchoredPosition": [-200, 200]},
                                   {"type": "Image", "color": [0, 1, 1, 1], "fillMethod": "Radial360", "fillAmount": 0.75}]},
  {"name": "Play", "components": [{"type": "UiRect"}, {"type": "Image", "color": [0, 1, 0, 1]}, {"type": "Button"}]},
  {"name": "Shop", "components": [{"type": "UiRect", "anchoredPosition": [200, 0]},
                                  {"type": "Image", "color": [1, 1, 0, 1]}, {"type": "Button", "interactable": false}]},
  {"name": "Car", "components": [{"type": "UiRect", "anchoredPosition": [400, 0]},
                                 {"type": "Image", "sprite": {"name": "car", "size": [64, 32], "color": [0.5, 0.5, 0.5, 1]}}]},
  {"name": "Sound", "id": "sound", "components": [{"type": "UiRect", "anchoredPosition": [0, 200]},
      {"type": "Image", "color": [0.3, 0.3, 0.3, 1]}, {"type": "Toggle", "graphic": "check"}],
   "children": [{"name": "Check", "id": "check", "components": [{"type": "UiRect", "sizeDelta": [50, 50]},
                                                                 {"type": "Image", "color": [1, 0, 1, 1]}]}]}
]}])";

TEST(UiOverlay, GroupAlphaMultipliesThroughNestedGroups) {
  UiWorld w(kLooks);
  const auto items = w.overlay();
  // The image's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2. The opaque label
  // ends at 0.25.
  EXPECT_EQ(rectsOfColour(items, {1, 0, 0, 0.2f}).size(), 1u);
  bool labelFaded = false;
  for (const auto& t : texts(items))
    labelFaded |= t.text == "Hi" && std::abs(t.colour.a - 0.25f) < 1e-4f;
  EXPECT_TRUE(labelFaded);

  // At zero alpha the items are left out of the overlay altogether, not passed on as transparent
  // ones. overlay() builds a new list on each call, so the change shows without running a frame.
  w.get<CanvasGroup>("Outer").alpha = 0.0f;
  const auto faded = w.overlay();
  EXPECT_TRUE(rectsOfColour(faded, {1, 0, 0, 0}).empty());
  EXPECT_TRUE(texts(faded).empty());
}

TEST(UiOverlay, FillMethodAndAmountReachTheRenderer) {
  UiWorld w(kLooks);
  auto timer = rectsOfColour(w.overlay(), {0, 0, 1, 1});
  ASSERT_EQ(timer.size(), 1u);
  EXPECT_EQ(timer[0].fill.method, FillMethod::Vertical);
  EXPECT_FLOAT_EQ(timer[0].fill.amount, 0.3f);
  const auto clock = rectsOfColour(w.overlay(), {0, 1, 1, 1});
  ASSERT_EQ(clock.size(), 1u);
  // The scene's "Radial360" arrives at the renderer as FillMethod::Radial.
  EXPECT_EQ(clock[0].fill.method, FillMethod::Radial);
  EXPECT_FLOAT_EQ(clock[0].fill.amount, 0.75f);

  w.get<Image>("Timer").setFillAmount(0.9f);
  timer = rectsOfColour(w.overlay(), {0, 0, 1, 1});
  ASSERT_EQ(timer.size(), 1u);
  EXPECT_FLOAT_EQ(timer[0].fill.amount, 0.9f);
  // An amount of zero removes the rectangle from the overlay instead of sending an empty fill.
  w.get<Image>("Timer").setFillAmount(0.0f);
  EXPECT_TRUE(rectsOfColour(w.overlay(), {0, 0, 1, 1}).empty());
}

TEST(UiOverlay, ControlsAreTintedWhilePressedAndWhenUnavailable) {
  UiWorld w(kLooks);
  const glm::vec4 green(0, 1, 0, 1);
  // A default WidgetLook supplies the expected tints, so the test follows the defaults if they
  // change. A tint multiplies the image's colour channel by channel.
  const WidgetLook look;
  EXPECT_EQ(rectsOfColour(w.overlay(), green).size(), 1u);
  EXPECT_EQ(rectsOfColour(w.overlay(), glm::vec4(1, 1, 0, 1) * look.disabledTint).size(), 1u);

  w.press({640, 360});
  EXPECT_EQ(rectsOfColour(w.overlay(), green * look.pressedTint).size(), 1u);
  w.move({900, 100});  // off the button: no longer shown pressed
  EXPECT_EQ(rectsOfColour(w.overlay(), green).size(), 1u);
  // The button keeps its press while the pointer is away, so coming back shows it pressed again
  // without a new press.
  w.move({645, 365});
  EXPECT_EQ(rectsOfColour(w.overlay(), green * look.pressedTint).size(), 1u);
  w.release({645, 365});
  EXPECT_EQ(rectsOfColour(w.overlay(), green).size(), 1u);

  // Shop's disabled tint must stay as it was, with no pressed tint on top.
  w.press({790, 360});  // the unavailable button is never shown pressed
  EXPECT_EQ(rectsOfColour(w.overlay(), glm::vec4(1, 1, 0, 1) * look.disabledTint).size(), 1u);
}

TEST(UiOverlay, SpritesResolveToTexturesTintedByTheirColour) {
  UiWorld w(kLooks);
  const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1);
  auto car = rectsOfColour(w.overlay(), grey);
  ASSERT_EQ(car.size(), 1u);
  // Without a resolver the sprite has no texture, but its rectangle is still drawn in the sprite's
  // colour.
  EXPECT_EQ(car[0].texture, kNoTexture);

  std::vector<std::string> asked;
  // The resolver notes the names it is asked for. One overlay is built after it is set, so the
  // list must hold "car" once and nothing for the plain images.
  w.ui.setTextureResolver([&](const Sprite& s) {
    asked.push_back(s.name);
    return s.name == "car" ? TextureId{7} : kNoTexture;
  });
  car = rectsOfColour(w.overlay(), grey);
  ASSERT_EQ(car.size(), 1u);
  EXPECT_EQ(car[0].texture, 7u);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"car"}));  // images without a picture are not looked up
}

TEST(UiOverlay, ToggleShowsItsCheckMarkOnlyWhileOn) {
  UiWorld w(kLooks);
  const glm::vec4 magenta(1, 0, 1, 1);
  EXPECT_EQ(rectsOfColour(w.overlay(), magenta).size(), 1u);
  // This point lies on the check mark, a child with its own Image, so the click has to reach the
  // toggle from its child. Sound gives no isOn value and starts on, so the first click turns it
  // off.
  w.click({640, 160});
  EXPECT_FALSE(w.get<Toggle>("Sound").isOn);
  EXPECT_TRUE(rectsOfColour(w.overlay(), magenta).empty());
  w.click({640, 160});  // the box still takes the press while the mark is hidden
  EXPECT_EQ(rectsOfColour(w.overlay(), magenta).size(), 1u);
}

TEST(UiOverlay, ToggleWithoutACheckMarkDrawsItsOwn) {
  UiWorld w(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Sound", "components": [{"type": "UiRect", "sizeDelta": [40, 40]}, {"type": "Toggle"}]}]}])");
  const WidgetLook look;
  const auto on = rectsOfColour(w.overlay(), look.checkMark);
  ASSERT_EQ(on.size(), 1u);
  // The toggle is 40 wide and starts at (620, 340); the mark it draws is half that size and
  // centred, so it starts 10 further in, at (630, 350).
  expectRect(on[0].rect, {630, 350, 20, 20});
  w.click({640, 360});
  EXPECT_TRUE(rectsOfColour(w.overlay(), look.checkMark).empty());
  // Switching off removes the mark but leaves the box, so the control stays visible.
  EXPECT_EQ(rectsOfColour(w.overlay(), look.checkBox).size(), 1u);
}

}  // namespace
