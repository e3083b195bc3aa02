// Text measurement and line breaking, with no window or GL context.
#include "platform/render/font_library.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

// Each test gets a freshly loaded library, read from the asset directory that the build passes in.
class Fonts : public ::testing::Test {
 protected:
  FontLibrary fonts{FontPaths::inAssets(KERBSIDE_ASSET_DIR)};
};

TEST_F(Fonts, MeasureGrowsWithLengthSizeAndWeight) {
  glm::ivec2 short_ = fonts.measureText("Park", 24);
  glm::ivec2 long_ = fonts.measureText("Park the car", 24);
  EXPECT_GT(short_.x, 0);
  EXPECT_GT(long_.x, short_.x);
  // Height depends on the number of lines and not on which letters they hold.
  EXPECT_EQ(long_.y, short_.y);
  // Doubling the size need not double the width exactly, so a factor of 1.5 is enough here.
  EXPECT_GT(fonts.measureText("Park", 48).x, short_.x * 3 / 2);
  EXPECT_GT(fonts.measureText("Park", 24, true).x, short_.x);
  EXPECT_EQ(fonts.measureText("", 24), glm::ivec2(0));
}

TEST_F(Fonts, NewlinesAndWrappingAddLines) {
  int line = fonts.lineHeight(20, false);
  EXPECT_EQ(fonts.measureText("Level 1\nLevel 2", 20).y, 2 * line);
  std::string sentence = "Drive to the marked bay and park the car";
  glm::ivec2 wrapped = fonts.measureText(sentence, 20, false, 150);
  EXPECT_LE(wrapped.x, 150);
  EXPECT_GE(wrapped.y, 3 * line);
  auto lines = fonts.breakLines(sentence, 20, false, 150);
  std::string joined;
  // A break uses up the space it falls on, so joining the lines with single spaces must restore
  // the sentence.
  for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
  EXPECT_EQ(joined, sentence) << "wrapping must not lose or add words";
}

// Wrapping adds word widths instead of measuring each longer line; it must break exactly where
// measuring every candidate line would, and every line of more than one word must fit.
TEST_F(Fonts, WrappingBreaksWhereMeasuringEachLineWould) {
  // The plain reference version: it measures the full candidate line for each added word, which is
  // slow but leaves no doubt about where a break belongs.
  const auto measuredBreaks = [&](const std::string& text, float size, bool bold, float wrap) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    for (bool first = true;; first = false) {
      const std::size_t gap = text.find(' ', pos);
      // Splits at each single space, so a run of spaces gives empty words, and joining them again
      // keeps the spaces. Without a further space, the rest of the text is the last word.
      const std::string word = text.substr(pos, gap == std::string::npos ? gap : gap - pos);
      // The first word is taken without a width check; otherwise one that is too wide would leave
      // an empty line before it.
      if (first) {
        line = word;
      } else if (fonts.lineWidth(line + " " + word, size, bold) <= wrap) {
        line += " " + word;
      } else {
        lines.push_back(line);
        line = word;
      }
      if (gap == std::string::npos) break;
      pos = gap + 1;
    }
    lines.push_back(line);
    return lines;
  };
  // The second text is full of letter pairs that fonts often kern, where adding widths could drift
  // from measuring. The third has runs of spaces.
  const std::string texts[] = {
      "Kerbside keeps your progress and settings on this device. Advertising partners may use "
      "an identifier of this device to show ads.",
      "AVA TAVERN: Yes, you WA Ty'll park; LT. VAULT, 'To Wait' AV AT AY",
      "one  two   three",
  };
  for (const std::string& text : texts)
    for (const float size : {16.0f, 24.0f, 34.0f, 60.0f})
      for (const bool bold : {false, true})
        for (float wrap = 40; wrap <= 640; wrap += 7) {
          SCOPED_TRACE(text + " at " + std::to_string(size) + " px in " + std::to_string(wrap));
          const auto lines = fonts.breakLines(text, size, bold, wrap);
          ASSERT_EQ(lines, measuredBreaks(text, size, bold, wrap));
          // A line without a space may be wider than the limit, because a single word is never
          // split.
          for (const std::string& line : lines)
            if (line.find(' ') != std::string::npos) EXPECT_LE(fonts.lineWidth(line, size, bold), wrap);
        }
}

// The long word exceeds 40 pixels, yet it is neither cut nor given an empty line before or after
// it.
TEST_F(Fonts, WordWiderThanWrapWidthKeepsItsOwnLine) {
  auto lines = fonts.breakLines("a extraordinarily b", 20, false, 40);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "extraordinarily", "b"}));
}

TEST_F(Fonts, MultiByteTextMeasures) {
  EXPECT_GT(fonts.measureText("Ünïcødé €", 24).x, fonts.measureText("U", 24).x);
}

TEST(FontLibraryErrors, MissingFontFileIsNamed) {
  try {
    FontLibrary fonts({"/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf"});
    // Reached only if the constructor does not throw. An exception of another type is not caught
    // below and fails the test as well.
    FAIL() << "expected FontError";
  } catch (const FontError& e) {
    // The regular face is the first path given, and the message must contain that path in full.
    EXPECT_NE(std::string(e.what()).find("/nonexistent/Regular.ttf"), std::string::npos);
  }
}

}  // namespace
}  // namespace kb
