/*
 * Builds small RGBA images by asking a colour function for each pixel. The makers hand paint a
 * lambda, and paint walks the rows from the top, storing four bytes a pixel.
 */
#include "platform/render/procedural_images.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <stdexcept>

namespace kb {

namespace {

RgbaImage paint(int width, int height, const std::function<glm::vec4(int, int)>& colourAt) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("image size must be positive");
  RgbaImage image{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Clamping first keeps the byte conversion within 0..255; 0.5 becomes 127.5 and rounds to
      // 128.
      glm::vec4 c = glm::clamp(colourAt(x, y), glm::vec4(0.0f), glm::vec4(1.0f));
      for (int k = 0; k < 4; ++k) {
        image.rgba[i++] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
      }
    }
  }
  return image;
}

}  // namespace

RgbaImage solidImage(int width, int height, const glm::vec4& colour) {
  return paint(width, height, [&](int, int) { return colour; });
}

RgbaImage checkerImage(int width, int height, int cell, const glm::vec4& a, const glm::vec4& b) {
  // A cell of 0 would divide by zero. With cell 16, pixel (16, 0) sums to 1 and gets `b`, (16, 16)
  // sums to 2 and gets `a`.
  cell = std::max(cell, 1);
  return paint(width, height, [&](int x, int y) { return ((x / cell + y / cell) % 2) ? b : a; });
}

RgbaImage stripeImage(int width, int height, int period, int onPixels, const glm::vec4& on,
                  const glm::vec4& off) {
  period = std::max(period, 1);
  // With period 32 and onPixels 16, rows 0 to 15 are `on`, 16 to 31 `off`, and row 32 starts
  // again.
  return paint(width, height, [&](int, int y) { return (y % period) < onPixels ? on : off; });
}

}  // namespace kb
