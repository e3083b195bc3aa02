/*
 * Runs a command through the shell, collecting its output until the pipe closes and only then its
 * exit status, and compares single pixels of pictures within a tolerance per channel.
 */
#include "support/kerbside_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace kb::test {

Outcome runKerbside(const std::string& args) {
  return runShell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(KERBSIDE_BINARY) + " " +
                  args + " 2>&1");
}

Outcome runShell(const std::string& cmd) {
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int status = pclose(p);
  // A child ended by a signal gives -1, the same code as a pipe that could not be opened.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool noGraphicsHere(const Outcome& r) {
  return r.code != 0 && (r.out.find("no display") != std::string::npos || r.out.find("OpenGL") != std::string::npos);
}

glm::ivec3 pixelAt(const RgbaImage& img, int x, int y) {
  // Four bytes a pixel, row after row: width 100, x 3, y 2 gives (200 + 3) * 4 = 812. The point
  // must lie inside the picture.
  const std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * img.width + x) * 4)];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult looksLike(const RgbaImage& img, int x, int y, glm::ivec3 colour, int tolerance) {
  const glm::ivec3 c = pixelAt(img, x, y);
  const glm::ivec3 d = glm::abs(c - colour);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << c.r << "," << c.g << ","
                                       << c.b << ", expected " << colour.r << "," << colour.g << "," << colour.b;
}

}  // namespace kb::test
