// Layout maths without a scene: canvas scale, anchored rectangles, hit order, slider position.
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kb;

namespace {

// Compares to a thousandth of a pixel, since anchors and scales are worked out in floating point.
void expectRect(const PixelRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

RectPlacement rect(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  return {aMin, aMax, pivot, pos, size};
}

TEST(CanvasScale, MatchesWidthHeightOrTheirGeometricMean) {
  const glm::vec2 ref(1280, 720);
  struct Case {
    glm::vec2 screen;
    float match;
    float expected;
  };
  // At 720x1560 the width ratio is 0.5625 and the height ratio about 2.167; the root of their
  // product is about 1.104. An arithmetic mean would give about 1.365 and fail.
  const float tallMean = std::sqrt((720.0f / 1280.0f) * (1560.0f / 720.0f));
  // The last two cases are the edges: a match of 7 is clamped to 1 and gives the pure height
  // ratio, and a screen of zero size gives scale 1 instead of 0.
  for (const Case& c :
       {Case{{1280, 720}, 0.5f, 1.0f}, Case{{2560, 1440}, 0.5f, 2.0f},
        Case{{720, 1560}, 0.0f, 720.0f / 1280.0f}, Case{{720, 1560}, 1.0f, 1560.0f / 720.0f},
        Case{{720, 1560}, 0.5f, tallMean}, Case{{1920, 720}, 0.5f, std::sqrt(1.5f)},
        Case{{720, 1560}, 7.0f, 1560.0f / 720.0f}, Case{{0, 0}, 0.5f, 1.0f}}) {
    EXPECT_NEAR(canvasScale(c.screen, ref, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

// Layout boxes measure y upwards, and toPixelRect flips them with the screen height. In "moved
// up", the centre is at 360 + 100 = 460 and the top edge at 485, so the pixel y is 720 - 485 =
// 235. Size is the anchor span plus the scaled size, hence 1280 - 40 = 1240 for the stretched
// case.
TEST(AnchoredRect, ResolvesAnchorsPivotPositionAndSize) {
  const LayoutBox screen{{0, 0}, {1280, 720}};
  struct Case {
    const char* what;
    RectPlacement r;
    float scale;
    PixelRect expected;  // top-left origin
  };
  const Case cases[] = {
      {"centred fixed size",
       rect({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}),
       1,
       {590, 335, 100, 50}},
      {"moved up is higher on screen",
       rect({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 100}, {100, 50}),
       1,
       {590, 235, 100, 50}},
      {"stretch with margins",
       rect({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}),
       1,
       {20, 20, 1240, 680}},
      {"top-right corner, pivot on the corner",
       rect({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}),
       1,
       {1070, 10, 200, 100}},
      {"bottom-left, pivot bottom-left",
       rect({0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 100}),
       1,
       {30, 580, 200, 100}},
      {"bottom strip stretched across",
       rect({0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 80}),
       1,
       {0, 630, 1280, 80}},
      {"scale grows size and offset, not anchors",
       rect({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}),
       2,
       {860, 20, 400, 200}},
      {"stretch margins scale too",
       rect({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}),
       0.5f,
       {10, 10, 1260, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRect(toPixelRect(resolveRect(screen, c.r, c.scale), 720), c.expected.x, c.expected.y,
               c.expected.w, c.expected.h);
  }
}

// The parent spans y 610..710 measured upwards. Anchors 0 to 0.5 take its lower half, 610..660,
// which becomes pixel y 720 - 660 = 60 with height 50.
TEST(AnchoredRect, ChildResolvesInsideItsParent) {
  const LayoutBox screen{{0, 0}, {1280, 720}};
  const LayoutBox parent =
      resolveRect(screen, rect({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}), 1);
  const LayoutBox lowerHalf =
      resolveRect(parent, rect({0, 0}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 0}), 1);
  expectRect(toPixelRect(lowerHalf, 720), 1070, 60, 200, 50);
}

// Later entries lie on top. At (45, 45) entry 2 is uppermost but lets the pointer through, so
// entry 1 wins. The left edge belongs to a rectangle and the right edge does not: x = 100 goes to
// entry 3, so neighbours that touch never both claim a point. A miss or an empty list gives -1.
TEST(HitTest, TopmostCatchingRectWinsAndEdgesBelongToOneSide) {
  const std::vector<HitCandidate> rects = {
      {{0, 0, 100, 100}, true},     // 0: background
      {{40, 40, 20, 20}, true},     // 1: small, above it
      {{0, 0, 50, 100}, false},     // 2: on top, lets the pointer through
      {{100, 0, 100, 100}, true}};  // 3: right neighbour
  EXPECT_EQ(topmostHit(rects, {45, 45}), 1);
  EXPECT_EQ(topmostHit(rects, {10, 10}), 0);
  EXPECT_EQ(topmostHit(rects, {100, 50}), 3);
  EXPECT_EQ(topmostHit(rects, {99.9f, 50}), 0);
  EXPECT_EQ(topmostHit(rects, {250, 50}), -1);
  EXPECT_EQ(topmostHit({}, {0, 0}), -1);
}

// The fraction is the distance from the starting edge divided by the length along the slider's
// axis. For BottomToTop, y = 240 is 10 above the bottom edge at 250, and 10 / 50 = 0.2. The other
// coordinate is ignored: the horizontal cases use y = 0, well outside the rectangle.
TEST(SliderFraction, FollowsTheDirectionAndClamps) {
  const PixelRect r{100, 200, 200, 50};
  struct Case {
    SliderDirection d;
    glm::vec2 p;
    float expected;
  };
  for (const Case& c : {Case{SliderDirection::LeftToRight, {150, 0}, 0.25f},
                        Case{SliderDirection::LeftToRight, {-50, 0}, 0.0f},
                        Case{SliderDirection::LeftToRight, {900, 0}, 1.0f},
                        Case{SliderDirection::RightToLeft, {150, 0}, 0.75f},
                        Case{SliderDirection::BottomToTop, {0, 240}, 0.2f},
                        Case{SliderDirection::TopToBottom, {0, 240}, 0.8f}})
    EXPECT_NEAR(sliderFraction(r, c.p, c.d), c.expected, 1e-5f)
        << static_cast<int>(c.d) << " at " << c.p.x << "," << c.p.y;
}

}  // namespace
