/*
 * Reads the window's framebuffer into tightly packed RGBA bytes and flips the rows in place, for
 * use as an image.
 */
#include "platform/render/screenshot.h"

#include "platform/render/gl_api.h"

#include <algorithm>
#include <cstring>

namespace kb {

std::vector<std::uint8_t> readPixelsRGBA(glm::ivec2 size) {
  const std::size_t row = static_cast<std::size_t>(std::max(size.x, 0)) * 4;
  const std::size_t rows = static_cast<std::size_t>(std::max(size.y, 0));
  std::vector<std::uint8_t> pixels(row * rows);
  // A zero or negative size ends here, before GL is touched.
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL hands rows bottom-up; images are top-down.
  std::vector<std::uint8_t> swapRow(row);
  // Swaps rows from the outside in; of 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays.
  for (std::size_t y = 0; y < rows / 2; ++y) {
    std::uint8_t* a = pixels.data() + y * row;
    std::uint8_t* b = pixels.data() + (rows - 1 - y) * row;
    std::memcpy(swapRow.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swapRow.data(), row);
  }
  return pixels;
}

RgbaImage captureFramebuffer(glm::ivec2 size) {
  return {size.x, size.y, readPixelsRGBA(size)};
}

}  // namespace kb
