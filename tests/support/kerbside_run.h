// Running the game executable from a test, and reading the pictures it writes.
#pragma once
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>

#include "platform/render/image_io.h"

namespace kb::test {

struct Outcome {
  int code = -1;
  std::string out;  // standard output and error together
};

// Runs `kerbside ARGS` with no display and no sound card (offscreen GL, the dummy audio driver).
Outcome runKerbside(const std::string& args);
// A shell command's standard output and exit code (add 2>&1 for its errors too).
Outcome runShell(const std::string& cmd);

// True when a screenshot run failed only because this machine can make no OpenGL context.
bool noGraphicsHere(const Outcome& r);

glm::ivec3 pixelAt(const RgbaImage& img, int x, int y);
::testing::AssertionResult looksLike(const RgbaImage& img, int x, int y, glm::ivec3 colour, int tolerance = 4);

}  // namespace kb::test
