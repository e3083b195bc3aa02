// RGBA8 images in memory and as PNG files (stb_image / stb_image_write); needs no GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kb {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// Any format stb_image reads, converted to RGBA; throws std::runtime_error naming the file.
RgbaImage loadImage(const std::string& path);
// Throws std::runtime_error when the file cannot be written or the buffer is too small.
void writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace kb
