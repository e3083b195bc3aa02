// The screenshot mode renders a scene file offscreen and saves what a player would see:
// ViewDemo's sky, street and ground, its minimap in the top-right corner, nothing inactive.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <glm/glm.hpp>

#include "platform/render/image_io.h"
#include "support/kerbside_run.h"
#include "support/world.h"

namespace {

using kb::test::looksLike;
constexpr auto at = kb::test::pixelAt;
using kb::test::Outcome;

Outcome run(const std::string& args) {
  return kb::test::runKerbside(args);
}

TEST(Screenshot, ViewDemoShowsTheStreetAndTheMinimap) {
  kb::test::TempDir dir;
  const std::string file = (dir.path() / "view.png").string();
  const Outcome r = run("--screenshot " + file + " --scene ViewDemo --seconds 0.25 --data-dir " +
                        dir.path().string());
  if (r.code != 0 &&
      (r.out.find("no display") != std::string::npos || r.out.find("OpenGL") != std::string::npos))
    GTEST_SKIP() << "no OpenGL context can be made here: " << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  const kb::RgbaImage img = kb::loadImage(file);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  const glm::ivec3 sky{0x9C, 0xCD, 0xEB}, minimapClear{0x1F, 0x2A, 0x3A};
  EXPECT_TRUE(looksLike(img, 640, 40, sky));
  // The minimap: x 76..98 %, y 66..98 % from the bottom; its far corner sees only its clear colour.
  EXPECT_TRUE(looksLike(img, 1245, 22, minimapClear));
  EXPECT_TRUE(looksLike(img, 980, 240, minimapClear));
  EXPECT_TRUE(looksLike(img, 1265, 22, sky));  // just beside it, the main camera's sky
  EXPECT_TRUE(looksLike(img, 965, 22, sky));
  // Its middle shows the road from above: light pavement strips on the dark map.
  int light = 0;
  for (int x = 973; x < 1254; ++x) light += at(img, x, 130).r > 150;
  EXPECT_GT(light, 10);

  // Bottom centre: the asphalt of the street, lit grey; the grass out to the left.
  const glm::ivec3 road = at(img, 560, 700);
  EXPECT_LT(road.r, 100);
  EXPECT_LE(std::abs(road.r - road.b), 12);
  const glm::ivec3 grass = at(img, 20, 300);
  EXPECT_GT(grass.g, grass.r + 20);
  EXPECT_GT(grass.g, grass.b + 40);

  int red = 0, magenta = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::ivec3 c = at(img, x, y);
      red += c.r > 150 && c.g < 80 && c.b < 90;       // the car
      magenta += c.r > 200 && c.g < 60 && c.b > 200;  // the inactive crate
    }
  EXPECT_GT(red, 2000);
  EXPECT_EQ(magenta, 0);
}

TEST(Screenshot, TheGamesOwnDriverPressesButtonsInAWindowOfAnySize) {
  // Its presses are in the window's pixels: in a portrait window it dismisses the objective and
  // drives off as it does at the default size.
  kb::test::TempDir dir;
  const std::string file = (dir.path() / "portrait.png").string();
  const Outcome r = run("--screenshot " + file +
                        " --level 3 --autoplay --verbose --width 720 --height 1560 "
                        "--seconds 10 --data-dir " +
                        dir.path().string());
  if (r.code != 0 &&
      (r.out.find("no display") != std::string::npos || r.out.find("OpenGL") != std::string::npos))
    GTEST_SKIP() << "no OpenGL context can be made here: " << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("CarBody: driving car"), std::string::npos) << r.out;
}

TEST(Screenshot, BadRequestsGetAClearErrorAndANonZeroExit) {
  kb::test::TempDir dir;
  const Outcome noScene =
      run("--screenshot " + (dir.path() / "x.png").string() + " --scene NoSuchScene");
  EXPECT_NE(noScene.code, 0);
  EXPECT_NE(noScene.out.find("NoSuchScene"), std::string::npos) << noScene.out;

  const Outcome badFile =
      run("--screenshot " + (dir.path() / "missing" / "x.png").string() + " --scene ViewDemo");
  if (badFile.out.find("no display") != std::string::npos) GTEST_SKIP() << badFile.out;
  EXPECT_NE(badFile.code, 0);
  EXPECT_NE(badFile.out.find("cannot write the screenshot"), std::string::npos) << badFile.out;
}

TEST(Window, WithoutADisplayThePlayerIsToldWhatToDo) {
  // With no driver named, and with the X11 driver asked for: no invisible game, a clear message.
  for (const char* driver : {"", "SDL_VIDEODRIVER=x11 "}) {
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                            driver + std::string(KERBSIDE_BINARY) +
                            " --scene ViewDemo --frames 1 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 3) << driver;
    EXPECT_NE(out.find("kerbside: no display ("), std::string::npos) << driver << out;
    EXPECT_NE(out.find("use --headless or --screenshot with SDL_VIDEODRIVER=offscreen"),
              std::string::npos)
        << out;
  }
}

}  // namespace
