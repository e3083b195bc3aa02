/*
 * Computes RGBA images pixel by pixel, top row first, four bytes per pixel. The solid, checker and
 * stripe images each hand paint() a function from pixel to colour. Palettes go from a colour list
 * to a name with paletteName(), back to an image with paletteImage(), and are sampled at
 * paletteUv(); the last two must agree on paletteWidth().
 */
#include "platform/render/procedural_images.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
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
  // A cell of 0 would divide by zero below.
  cell = std::max(cell, 1);
  // With cells of 16, pixel (16, 0) gives 1 + 0, odd, so b; pixel (16, 16) gives 2, even, so a.
  return paint(width, height, [&](int x, int y) { return ((x / cell + y / cell) % 2) ? b : a; });
}

RgbaImage stripeImage(int width, int height, int period, int onPixels, const glm::vec4& on,
                      const glm::vec4& off) {
  period = std::max(period, 1);
  return paint(width, height, [&](int, int y) { return (y % period) < onPixels ? on : off; });
}

namespace {

constexpr char kPalettePrefix[] = "palette:";
constexpr std::size_t kMostSwatches = 256;

// The smallest power of two that holds count: 5 gives 8, and 0 gives 1.
int paletteWidth(int count) {
  int width = 1;
  while (width < count) width *= 2;
  return width;
}

}  // namespace

std::string paletteName(const std::vector<std::uint32_t>& rgba) {
  std::string name = kPalettePrefix;
  // Room for a comma, eight hex digits and the terminating null.
  char swatch[10];
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    std::snprintf(swatch, sizeof swatch, "%s%08X", i ? "," : "", rgba[i]);
    name += swatch;
  }
  return name;
}

std::optional<RgbaImage> paletteImage(const std::string& name) {
  const std::size_t prefix = sizeof kPalettePrefix - 1;
  if (name.compare(0, prefix, kPalettePrefix) != 0) return std::nullopt;
  std::vector<std::uint32_t> swatches;
  // Each swatch takes eight digits and a comma, hence the step of 9. After a trailing comma, at
  // equals the name's size, and the length check refuses the name; the same check refuses a
  // palette without swatches.
  for (std::size_t at = prefix; at <= name.size(); at += 9) {
    if (name.size() - at < 8 || swatches.size() == kMostSwatches) return std::nullopt;
    std::uint32_t value = 0;
    const char* digits = name.data() + at;
    const auto [end, error] = std::from_chars(digits, digits + 8, value, 16);
    // from_chars stops at the first character that is not a hex digit, so the end check refuses a
    // short swatch.
    if (error != std::errc() || end != digits + 8) return std::nullopt;
    swatches.push_back(value);
    if (at + 8 < name.size() && name[at + 8] != ',') return std::nullopt;
  }
  const int count = static_cast<int>(swatches.size());
  const int width = paletteWidth(count);
  RgbaImage image{width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4)};
  for (int x = 0; x < width; ++x) {
    const std::uint32_t v = swatches[static_cast<std::size_t>(std::min(x, count - 1))];
    for (int k = 0; k < 4; ++k)
      image.rgba[static_cast<std::size_t>(x * 4 + k)] =
          static_cast<std::uint8_t>(v >> (24 - 8 * k) & 0xFFu);
  }
  return image;
}

glm::vec2 paletteUv(int index, int count) {
  // The centre of the swatch's pixel: index 1 of 3 lies in an image 4 wide, so u is 1.5 / 4 =
  // 0.375.
  return {(static_cast<float>(index) + 0.5f) / static_cast<float>(paletteWidth(count)), 0.5f};
}

}  // namespace kb
