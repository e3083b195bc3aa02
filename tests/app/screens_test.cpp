// The game's main screens as a player sees them, taken with --screenshot: each shows that screen
// (the colours checked are the screens' own, at the places their layout puts them).
#include <gtest/gtest.h>

#include "support/kerbside_run.h"
#include "support/world.h"

namespace {

using kb::test::looksLike;
using kb::test::Outcome;

struct Screens : ::testing::Test {
  kb::test::TempDir dir;
  kb::RgbaImage shot(const std::string& name, const std::string& args) {
    const std::string file = (dir.path() / (name + ".png")).string();
    const Outcome r = kb::test::runKerbside("--screenshot " + file + " --data-dir " +
                                            dir.path().string() + " " + args);
    if (kb::test::noGraphicsHere(r)) skip = true;
    if (skip) return {};
    EXPECT_EQ(r.code, 0) << r.out;
    return kb::loadImage(file);
  }
  // The player has answered the advertising consent question of a first run.
  void answerConsent() {
    EXPECT_EQ(
        kb::test::runKerbside("--data-dir " + dir.path().string() + " settings set ConsentSet 1")
            .code,
        0);
  }
  bool skip = false;
  const glm::ivec3 accent{0xF5, 0xA6, 0x23}, info{0x3A, 0x86, 0xD4}, ok{0x34, 0xB3, 0x6A};
};

TEST_F(Screens, SplashThenMenuWithThePrivacyNoticeOnAFreshInstall) {
  // A first run asks for advertising consent at once, over the splash.
  const kb::RgbaImage consent = shot("consent", "--seconds 1");
  if (skip) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_TRUE(looksLike(consent, 300, 185, accent));  // the consent question's title bar
  EXPECT_TRUE(looksLike(consent, 900, 537, ok));      // its accept button
  answerConsent();
  const kb::RgbaImage splash = shot("splash", "--seconds 1");
  EXPECT_TRUE(looksLike(splash, 100, 300, accent));  // the title stripe
  const kb::RgbaImage menu = shot("menu", "--ads nofill --seconds 4.5");  // no banner to move it
  EXPECT_TRUE(looksLike(menu, 300, 190, info));  // the notice's title bar, over the menu
  EXPECT_TRUE(looksLike(menu, 890, 498, ok));    // its accept button
}

// A banner at the top of the screen: the menu's title comes down below it, whole, on a wide
// screen and on a phone held upright.
TEST_F(Screens, TheMenuLaysOutBelowTheBanner) {
  answerConsent();
  ASSERT_EQ(kb::test::runKerbside("--data-dir " + dir.path().string() + " settings set Privacy 1").code, 0);
  const glm::ivec3 banner{0x1C, 0x3B, 0x5E};
  for (auto [size, w, h] : {std::tuple{"1280 --height 720", 1280, 720}, {"720 --height 1560", 720, 1560}}) {
    const kb::RgbaImage menu = shot("banner", std::string("--seconds 4.5 --width ") + size);
    if (skip) GTEST_SKIP() << "no OpenGL context can be made here";
    const int strip = static_cast<int>(h * 0.075f);
    EXPECT_TRUE(looksLike(menu, w - 4, strip / 2, banner, 12)) << w << ": the banner is shown";
    // The title's orange starts below the strip, and no orange is under the strip.
    int firstOrange = -1;
    for (int y = 0; y < h / 3 && firstOrange < 0; ++y)
      for (int x = w / 4; x < 3 * w / 4 && firstOrange < 0; x += 2)
        if (looksLike(menu, x, y, accent, 30)) firstOrange = y;
    EXPECT_GT(firstOrange, strip) << w;
  }
}

TEST_F(Screens, TheObjectiveDialogOpensTheLevel) {
  const kb::RgbaImage img = shot("objective", "--level 1 --seconds 2");
  if (skip) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_TRUE(looksLike(img, 640, 160, info));  // "YOUR MISSION"
  EXPECT_TRUE(looksLike(img, 640, 530, ok));    // "LET'S GO"
}

TEST_F(Screens, DrivingShowsTheDrivingControlsAndCompletionItsDialog) {
  const kb::RgbaImage driving = shot("driving", "--level 1 --autoplay --seconds 12");
  if (skip) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_TRUE(looksLike(driving, 20, 160, info));  // the camera button of the driving controls
  const kb::RgbaImage done = shot("complete", "--level 1 --autoplay --seconds 40");
  // "LEVEL COMPLETE!" on the title of the results at the foot of the screen (the parked car
  // shows above them).
  EXPECT_TRUE(looksLike(done, 640, 240, ok));
}

}  // namespace

namespace {

TEST_F(Screens, LevelSelectionAfterTheMenuClicksOfAFirstRun) {
  // Recorded clicks: accept the notice, Play, Career, level 1.
  const std::string replay =
      (kb::test::assetDir() / "replays" / "to_level_selection.jsonl").string();
  answerConsent();
  // No banner: it would move the panels down below it.
  const kb::RgbaImage img = shot("levels", "--ads nofill --replay " + replay);
  if (skip) GTEST_SKIP() << "no OpenGL context can be made here";
  const glm::ivec3 locked = kb::test::pixelAt(img, 445, 250);
  EXPECT_GT(locked.b, locked.r + 20);  // level 2: a greyed blue, locked
  EXPECT_TRUE(looksLike(img, 445, 250, kb::test::pixelAt(img, 895, 250), 2));  // like level 5
  const glm::ivec3 chosen = kb::test::pixelAt(img, 290, 250);
  EXPECT_GT(chosen.r, chosen.b + 20);  // level 1: chosen, glowing orange
  const glm::ivec3 next = kb::test::pixelAt(img, 800, 560);
  EXPECT_GT(next.g, next.r + 30);  // the Next button, armed and pulsing green
}

TEST_F(Screens, ARecordedSessionPressesTheSameControlsAtAnotherWindowSize) {
  // Recorded at 1280x720. Twice as large the fractions of the window land on the same controls;
  // on other shapes, where the panels sit elsewhere, each press goes to the control it landed on.
  const std::string replay = (kb::test::assetDir() / "replays" / "to_level_selection.jsonl").string();
  for (const char* size : {"2560 --height 1440", "2340 --height 1080", "720 --height 1560"}) {
    const std::string data = (dir.path() / size).string();
    // The player answered the advertising question on an earlier run.
    ASSERT_EQ(kb::test::runKerbside("--data-dir '" + data + "' settings set ConsentSet 1").code, 0);
    const Outcome r = kb::test::runKerbside("--screenshot " + (dir.path() / "shot.png").string() +
                                            " --data-dir '" + data + "' --replay " + replay + " --width " + size);
    if (kb::test::noGraphicsHere(r)) GTEST_SKIP() << "no OpenGL context can be made here";
    EXPECT_EQ(r.code, 0) << r.out;
    const Outcome level = kb::test::runKerbside("--data-dir '" + data + "' settings list");
    EXPECT_NE(level.out.find("Level_Number = 1 "), std::string::npos) << size << "\n" << level.out;
  }
}

}  // namespace
