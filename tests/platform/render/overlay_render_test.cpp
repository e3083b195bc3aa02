// The 2D overlay: pixel placement (origin top-left), fills, clipping, images and text.
#include "render_fixture.h"

namespace kb::test {
namespace {

using OverlayRender = RenderTest;

// There is no camera in this frame, so the background fills it and a pixel that is not blue must
// come from the overlay.
RenderFrame blueFrame() {
  RenderFrame frame;
  frame.backgroundColour = kBlue;
  return frame;
}

TEST_F(OverlayRender, FilledRectLandsOnTheGivenPixels) {
  RenderFrame frame = blueFrame();
  frame.overlay.push_back(rectItem({10, 20, 30, 40}, kRed));
  RgbaImage image = draw(frame);
  // The bounds are inclusive: 10 + 30 - 1 = 39 across and 20 + 40 - 1 = 59 down.
  EXPECT_EQ(boundsOfNot(image, kBlue8), glm::ivec4(10, 20, 39, 59));
  EXPECT_TRUE(near(pixel(image, 10, 20), kRed8));
}

TEST_F(OverlayRender, OverlayDrawsOverEveryCamera) {
  RenderFrame frame = blueFrame();
  frame.cameras.push_back(blueCamera());
  // The box surrounds the view axis just ahead of the camera, so the green square at 150 to 169 by
  // 80 to 99 has red scene pixels behind it.
  frame.draws.push_back(unlitBox(renderer(), {0, 0, 2}, kRed));
  frame.overlay.push_back(rectItem({150, 80, 20, 20}, kGreen));
  EXPECT_TRUE(near(pixel(draw(frame), 160, 90), kGreen8));
}

TEST_F(OverlayRender, LaterItemsDrawOverEarlierOnesAndAlphaBlends) {
  RenderFrame frame = blueFrame();
  frame.overlay.push_back(rectItem({0, 0, 100, 100}, kRed));
  // The overlap, columns 50 to 99, blends half green over red into (128, 128, 0). From column 100
  // on it blends over blue into (0, 128, 128). Column 25 is outside the second rectangle and stays
  // plain red.
  frame.overlay.push_back(rectItem({50, 0, 100, 100}, {0, 1, 0, 0.5f}));
  RgbaImage image = draw(frame);
  EXPECT_TRUE(near(pixel(image, 25, 50), kRed8));
  EXPECT_TRUE(near(pixel(image, 75, 50), {128, 128, 0, 255}, 3));
  EXPECT_TRUE(near(pixel(image, 125, 50), {0, 128, 128, 255}, 3));
}

// A fill setting with sample pixels that must be red or still blue. The samples catch a fill on
// the wrong side, which the coverage share alone would not notice.
struct FillCase {
  const char* name;
  OverlayFill fill;
  std::vector<glm::ivec2> filled;
  std::vector<glm::ivec2> empty;
  float coverage;  // share of the rect drawn
};
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

// RenderTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. As a suite of its own it also gets its own
// window and renderer from SetUpTestSuite.
class OverlayFillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(OverlayFillTest, CoversTheRightPart) {
  const FillCase& c = GetParam();
  RenderFrame frame = blueFrame();
  frame.overlay.push_back(rectItem({0, 0, 320, 180}, kRed, kNoTexture, c.fill));
  RgbaImage image = draw(frame);
  for (glm::ivec2 p : c.filled)
    EXPECT_TRUE(near(pixel(image, p.x, p.y), kRed8)) << p.x << "," << p.y;
  for (glm::ivec2 p : c.empty)
    EXPECT_TRUE(near(pixel(image, p.x, p.y), kBlue8)) << p.x << "," << p.y;
  // The rectangle covers the whole 320 x 180 frame of 57600 pixels, so 0.01 allows 576 pixels of
  // error, enough for the slanted edges of a radial fill.
  EXPECT_NEAR(countNear(image, kRed8) / (320.0 * 180.0), c.coverage, 0.01);
}

// The samples sit next to the edges. Half of 320 fills columns 0 to 159, and a reversed quarter
// fills the last 80, from column 240. Vertical fills grow from the bottom, so half of 180 fills
// rows 90 to 179. A radial quarter is one quadrant: top right when clockwise from the top, top
// left when reversed.
INSTANTIATE_TEST_SUITE_P(
    Fills, OverlayFillTest,
    ::testing::Values(
        FillCase{"HorizontalHalfFromLeft",
                 {FillMethod::Horizontal, 0.5f},
                 {{0, 90}, {159, 90}},
                 {{160, 90}, {319, 90}},
                 0.5f},
        FillCase{"HorizontalReversed",
                 {FillMethod::Horizontal, 0.25f, true},
                 {{240, 10}},
                 {{239, 10}, {0, 10}},
                 0.25f},
        FillCase{"VerticalHalfFromBottom",
                 {FillMethod::Vertical, 0.5f},
                 {{10, 179}, {10, 90}},
                 {{10, 89}, {10, 0}},
                 0.5f},
        FillCase{"VerticalReversedFromTop",
                 {FillMethod::Vertical, 0.5f, true},
                 {{10, 0}},
                 {{10, 179}},
                 0.5f},
        FillCase{"RadialQuarterClockwiseFromTop",
                 {FillMethod::Radial, 0.25f},
                 {{240, 45}},
                 {{80, 45}, {240, 135}, {80, 135}},
                 0.25f},
        FillCase{"RadialReversedQuarter",
                 {FillMethod::Radial, 0.25f, true},
                 {{80, 45}},
                 {{240, 45}},
                 0.25f},
        FillCase{"Empty", {FillMethod::Horizontal, 0.0f}, {}, {{0, 0}, {160, 90}}, 0.0f},
        FillCase{"Full", {FillMethod::Radial, 1.0f}, {{0, 0}, {319, 179}, {160, 90}}, {}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayRender, ClipRectangleLimitsWhatIsDrawn) {
  RenderFrame frame = blueFrame();
  frame.overlay.push_back(
      rectItem({0, 0, 320, 180}, kRed, kNoTexture, {}, PixelRect{100, 50, 20, 10}));
  RgbaImage image = draw(frame);
  // The clip alone decides the result, since the rectangle covers the frame: columns 100 to 119
  // and rows 50 to 59.
  EXPECT_EQ(boundsOfNot(image, kBlue8), glm::ivec4(100, 50, 119, 59));
}

// A 2 x 2 image: red, green on the top row; blue, white below.
std::vector<std::uint8_t> quadrants() {
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

TEST_F(OverlayRender, ImageShowsUprightAndTinted) {
  // Without smoothing or mipmaps each texel becomes a solid 50 x 50 block of the 100 x 100
  // rectangle, so a sample at a block's middle reads an unmixed colour.
  TextureId texture = renderer().createTexture(
      2, 2, quadrants(), {.repeat = false, .smooth = false, .mipmaps = false});
  RenderFrame frame = blueFrame();
  frame.overlay.push_back(rectItem({0, 0, 100, 100}, glm::vec4(1.0f), texture));
  frame.overlay.push_back(rectItem({200, 0, 100, 100}, {1, 1, 1, 0.5f}, texture));
  RgbaImage image = draw(frame);
  // The texture must outlive the draw, but not the checks: they read pixels already copied into
  // the image.
  renderer().releaseTexture(texture);
  EXPECT_TRUE(near(pixel(image, 25, 25), kRed8));
  EXPECT_TRUE(near(pixel(image, 75, 25), kGreen8));
  EXPECT_TRUE(near(pixel(image, 25, 75), kBlue8));
  EXPECT_TRUE(near(pixel(image, 75, 75), {255, 255, 255, 255}));
  // This is the red texel at half alpha over the blue background: half of each gives (128, 0,
  // 128).
  EXPECT_TRUE(near(pixel(image, 225, 25), {128, 0, 128, 255}, 3)) << "half-transparent tint";
}

// One pair of alignments and roughly where the middle of the drawn text should be.
struct AlignCase {
  const char* name;
  HAlign h;
  VAlign v;
  glm::vec2 expectedCentre;  // of the inked pixels, within the rect (20, 20, 280, 140)
};
void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.name;
}

class TextAlignment : public RenderTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, InkStaysInsideRectWhereAligned) {
  const AlignCase& c = GetParam();
  RenderFrame frame = blueFrame();
  OverlayText text;
  text.text = "Park";
  text.rect = {20, 20, 280, 140};
  text.fontSize = 24;
  text.hAlign = c.h;
  text.vAlign = c.v;
  frame.overlay.push_back(text);
  RgbaImage image = draw(frame);
  glm::ivec4 ink = boundsOfNot(image, kBlue8);
  // boundsOfNot returns -1 when nothing was drawn; without this stop the checks below would judge
  // a box that does not exist.
  ASSERT_GE(ink.x, 0) << "no text drawn";
  EXPECT_GE(ink.x, 20);
  EXPECT_GE(ink.y, 20);
  // The rectangle's last column is 20 + 280 - 1 = 299 and its last row 20 + 140 - 1 = 159.
  EXPECT_LE(ink.z, 299);
  EXPECT_LE(ink.w, 159);
  // The wide tolerance is needed because the bounds hold only the inked pixels, not the blank
  // space a line keeps around its letters.
  EXPECT_NEAR((ink.x + ink.z) * 0.5f, c.expectedCentre.x, 14.0f);
  EXPECT_NEAR((ink.y + ink.w) * 0.5f, c.expectedCentre.y, 14.0f);
}

// CentreMiddle expects the rectangle's own centre, 20 + 280 / 2 = 160 and 20 + 140 / 2 = 90. The
// corner cases are offset inwards by about half the size of the word.
INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignment,
    ::testing::Values(AlignCase{"LeftTop", HAlign::Left, VAlign::Top, {45, 35}},
                      AlignCase{"CentreMiddle", HAlign::Centre, VAlign::Middle, {160, 90}},
                      AlignCase{"RightBottom", HAlign::Right, VAlign::Bottom, {275, 145}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayRender, WrappedTextBreaksIntoLinesWithinWidth) {
  RenderFrame frame = blueFrame();
  OverlayText text;
  text.text = "Drive to the marked bay and park";
  text.rect = {10, 10, 120, 160};
  text.fontSize = 18;
  text.wrap = true;
  text.colour = kYellow;
  frame.overlay.push_back(text);
  RgbaImage image = draw(frame);
  glm::ivec4 ink = boundsOfNot(image, kBlue8);
  int lineHeight = renderer().fonts().lineHeight(18, false);
  EXPECT_LE(ink.z, 130);
  // Two lines cannot put ink over more than two line heights, so a taller box proves a third line.
  EXPECT_GT(ink.w - ink.y, 2 * lineHeight) << "expected at least three lines";
  // Smoothed letter edges mix with the blue background, so a wide tolerance is used and only 50
  // pixels are asked for.
  EXPECT_GT(countNear(image, kYellow8, 40), 50) << "text tinted by its colour";
}

TEST_F(OverlayRender, TextClipHidesTextOutsideClip) {
  RenderFrame frame = blueFrame();
  OverlayText text;
  text.text = "Mission complete";
  text.rect = {0, 0, 320, 60};
  text.fontSize = 30;
  text.clip = PixelRect{0, 0, 60, 180};
  frame.overlay.push_back(text);
  glm::ivec4 ink = boundsOfNot(draw(frame), kBlue8);
  // Some text must survive the clip, or the limit on the right edge would pass on an empty
  // picture.
  ASSERT_GE(ink.x, 0);
  EXPECT_LE(ink.z, 59);
}

TEST_F(OverlayRender, ManyRepeatedLabelsShareCachedLines) {
  RenderFrame frame = blueFrame();
  for (int i = 0; i < 100; ++i) {
    OverlayText text;
    // The hundred labels have only ten different texts, "Coins 0" to "Coins 9", at one size and
    // style.
    text.text = "Coins " + std::to_string(i % 10);
    text.rect = {static_cast<float>(i % 10) * 30, static_cast<float>(i / 10) * 18, 30, 18};
    text.fontSize = 12;
    frame.overlay.push_back(text);
  }
  // The comma operator draws an empty overlay first and then reads the count. The renderer is
  // shared by the suite, so lines cached by earlier tests must be part of the starting value.
  std::size_t before = (draw(blueFrame()), renderer().lastStats().cachedTextLines);
  draw(frame);
  // The second draw of the same frame must find its lines in the cache; adding them again would
  // raise the count past ten.
  draw(frame);
  EXPECT_EQ(renderer().lastStats().cachedTextLines, before + 10);
}

// A countdown changes every frame: it is drawn from the font's picture of its characters, adds no
// cached line, and is placed as a rendered line of the same text would be.
TEST_F(OverlayRender, ChangingNumbersAddNoCachedLinesAndSitWhereALineWould) {
  auto frameWith = [](const std::string& s) {
    RenderFrame frame = blueFrame();
    OverlayText text;
    text.text = s;
    text.rect = {20, 20, 280, 140};
    text.fontSize = 28;
    text.hAlign = HAlign::Centre;
    text.vAlign = VAlign::Middle;
    text.colour = kYellow;
    frame.overlay.push_back(text);
    return frame;
  };
  // One countdown is drawn before the count is read, so whatever the first use adds is already in
  // the starting value.
  draw(frameWith("01:00:00"));
  const std::size_t before = renderer().lastStats().cachedTextLines;
  // This gives thirty different texts, from 01:10:50 to 01:39:59, which would add thirty lines if
  // each were cached.
  for (int i = 0; i < 30; ++i) draw(frameWith("01:" + std::to_string(10 + i) + ":5" + std::to_string(i % 10)));
  EXPECT_EQ(renderer().lastStats().cachedTextLines, before);
  const glm::ivec4 digits = boundsOfNot(draw(frameWith("01:23:45")), kBlue8);
  const glm::ivec4 words = boundsOfNot(draw(frameWith("O1:23:45")), kBlue8);  // a letter O
  ASSERT_GE(digits.x, 0) << "no digits drawn";
  // A few pixels of slack are allowed because the letter O and the digit 0 differ in shape and
  // width.
  EXPECT_NEAR(digits.x, words.x, 4);
  EXPECT_NEAR(digits.z, words.z, 4);
  EXPECT_NEAR(digits.y, words.y, 3);
  EXPECT_NEAR(digits.w, words.w, 3);
}

}  // namespace
}  // namespace kb::test
