// Sliders under the pointer: value from the press and drag position, clamped and rounded, one
// value-change event per change, and the fill and handle children following the value.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "ui_fixture.h"

using namespace kb;
using namespace kb::test;

namespace {

// Each bar is 200 wide from x 540 to 740. Volume at y 350..370, Steps at y 250..270,
// Bar at y 450..470, Locked at y 550..570.
const char* kSliders = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Volume", "components": [{"type": "UiRect", "sizeDelta": [200, 20]},
                                    {"type": "Slider", "minValue": 0, "maxValue": 10}]},
  {"name": "Steps", "components": [{"type": "UiRect", "anchoredPosition": [0, 100], "sizeDelta": [200, 20]},
                                   {"type": "Slider", "minValue": 0, "maxValue": 4, "wholeNumbers": true}]},
  {"name": "Bar", "components": [{"type": "UiRect", "anchoredPosition": [0, -100], "sizeDelta": [200, 20]},
                                 {"type": "Image", "color": [0.1, 0.1, 0.1, 1]},
                                 {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5, "fillRect": "fill", "handleRect": "handle"}],
   "children": [
     {"name": "Fill", "id": "fill", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                                                   {"type": "Image", "color": [0, 1, 0, 1]}]},
     {"name": "Handle", "id": "handle", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [20, 0]},
                                                       {"type": "Image", "color": [1, 1, 1, 1]}]}]},
  {"name": "Locked", "components": [{"type": "UiRect", "anchoredPosition": [0, -200], "sizeDelta": [200, 20]},
                                    {"type": "Slider", "value": 0.5, "interactable": false}]}
]}])";

struct Watched {
  std::vector<float> values;
  explicit Watched(Slider& s) {
    s.onValueChanged.addListener([this](const Value& v) { values.push_back(std::get<float>(v)); });
  }
};

TEST(UiSlider, PressAndDragSetTheValueClampedToTheRange) {
  UiWorld w(kSliders);
  auto& volume = w.get<Slider>("Volume");
  Watched changes(volume);
  w.press({590, 360});
  w.move({640, 360});
  w.move({690, 600});   // off the bar vertically: the drag goes on
  w.move({2000, 360});  // beyond the end: the top of the range
  w.move({3000, 360});  // still the top: no event
  w.move({-100, 360});
  w.release({-100, 360});
  w.move({700, 360});  // after the release the slider no longer follows
  EXPECT_EQ(changes.values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 0.0f}));
  EXPECT_FLOAT_EQ(volume.value(), 0.0f);
}

TEST(UiSlider, WholeNumbersReportOnlyWhenTheRoundedValueChanges) {
  UiWorld w(kSliders);
  Watched changes(w.get<Slider>("Steps"));
  w.press({600, 260});  // 1.2
  w.move({614, 260});   // 1.48: still 1
  w.move({620, 260});   // 1.6: 2
  w.release({620, 260});
  EXPECT_EQ(changes.values, (std::vector<float>{1.0f, 2.0f}));
}

TEST(UiSlider, UnavailableSliderKeepsItsValue) {
  UiWorld w(kSliders);
  auto& locked = w.get<Slider>("Locked");
  Watched changes(locked);
  w.press({700, 560});
  w.move({540, 560});
  w.release({540, 560});
  EXPECT_TRUE(changes.values.empty());
  EXPECT_FLOAT_EQ(locked.value(), 0.5f);
}

TEST(UiSlider, FillAndHandleChildrenFollowTheValue) {
  UiWorld w(kSliders);
  // The designer's start value of 5 places the fill at half before any input.
  EXPECT_NEAR(w.node("Fill").rect.w, 100.0f, 1e-3f);
  EXPECT_NEAR(w.node("Handle").rect.x, 630.0f, 1e-3f);
  w.press({700, 460});  // 0.8 of the way: the press lands on the fill's neighbour, the bar
  w.release({700, 460});
  EXPECT_FLOAT_EQ(w.get<Slider>("Bar").value(), 8.0f);
  const auto fill = rectsOfColour(w.overlay(), {0, 1, 0, 1});
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_NEAR(fill[0].rect.x, 540.0f, 1e-3f);
  EXPECT_NEAR(fill[0].rect.w, 160.0f, 1e-3f);
  EXPECT_NEAR(w.node("Handle").rect.x, 690.0f, 1e-3f);
  w.get<Slider>("Bar").setValue(-3.0f);  // code sets it too, clamped
  EXPECT_FLOAT_EQ(w.get<Slider>("Bar").value(), 0.0f);
  EXPECT_NEAR(w.node("Fill").rect.w, 0.0f, 1e-3f);
}

TEST(UiSlider, WithoutChildrenItDrawsTrackFillAndHandle) {
  UiWorld w(kSliders);
  w.click({590, 360});  // Volume at 2.5 of 10
  const WidgetLook look;
  bool found = false;
  for (const auto& r : rectsOfColour(w.overlay(), look.fill))
    if (std::abs(r.rect.y - 350.0f) < 1e-3f) {
      found = true;
      EXPECT_NEAR(r.rect.x, 540.0f, 1e-3f);
      EXPECT_NEAR(r.rect.w, 50.0f, 1e-3f);
    }
  EXPECT_TRUE(found);
}

}  // namespace
