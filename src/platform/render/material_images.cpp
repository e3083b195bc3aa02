#include "platform/render/material_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kb {

namespace {

constexpr int kSize = 256;

// Hash noise on a wrapping lattice, so every image tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise in 0..1 with `cells` cells across the image.
float noise(float u, float v, int cells, std::uint32_t seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = lattice(ix, iy, cells, seed), b = lattice(ix + 1, iy, cells, seed);
  const float c = lattice(ix, iy + 1, cells, seed), d = lattice(ix + 1, iy + 1, cells, seed);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

float fractal(float u, float v, int cells, std::uint32_t seed, int octaves = 4) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += noise(u, v, cells << o, seed + static_cast<std::uint32_t>(o)) * amp;
    weight += amp;
    amp *= 0.5f;
  }
  return sum / weight;
}

template <typename F>
RgbaImage make(F colourAt) {
  RgbaImage img{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
  std::size_t i = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize;
      const float v = (static_cast<float>(y) + 0.5f) / kSize;
      const glm::vec4 c = glm::clamp(colourAt(x, y, u, v), glm::vec4(0), glm::vec4(1));
      for (int k = 0; k < 4; ++k)
        img.rgba[i++] = static_cast<std::uint8_t>(std::lround(c[k] * 255));
    }
  }
  return img;
}

glm::vec4 grey(float g) {
  return {g, g, g, 1.0f};
}

// Tinted by the draw's colour, which carries the hue: these stay near white on average.
RgbaImage asphalt() {
  return make([](int x, int y, float u, float v) {
    float g = 0.9f + 0.12f * (fractal(u, v, 8, 11) - 0.5f);
    const float grit = lattice(x, y, kSize, 12);
    if (grit > 0.93f) g += 0.12f;  // light stones in the mix
    if (grit < 0.05f) g -= 0.10f;
    const float patch = fractal(u, v, 3, 13, 2);
    if (patch > 0.7f) g *= 0.94f;  // repaired patches, a little darker
    // Tyre-worn bands along the lanes, slightly polished.
    g += 0.025f * std::sin(u * 6.2831853f * 2.0f);
    return grey(g);
  });
}

RgbaImage paint() {
  return make([](int x, int y, float u, float v) {
    const float wear = fractal(u, v, 6, 21);
    float g = 0.97f - 0.05f * lattice(x, y, kSize, 22);
    if (wear > 0.62f) g *= 0.55f + 0.4f * (1.0f - (wear - 0.62f) * 2.6f);  // asphalt showing
    return grey(g);
  });
}

RgbaImage kerb() {
  // 2 m of kerb: stones of 1 m with joints, bevelled top edge along V.
  return make([](int x, int, float u, float v) {
    float g = 0.92f + 0.1f * (fractal(u, v, 16, 31) - 0.5f);
    if (x % (kSize / 2) < 3) g *= 0.6f;
    if (v < 0.08f || v > 0.92f) g *= 0.85f;
    return grey(g);
  });
}

RgbaImage paving() {
  // 2 m square: 4 x 4 slabs with grout, each slab a little lighter or darker.
  return make([](int x, int y, float u, float v) {
    const int cell = kSize / 4;
    const int cx = x / cell, cy = y / cell;
    const int lx = x % cell, ly = y % cell;
    float g = 0.9f + 0.12f * (lattice(cx, cy, 4, 41) - 0.5f);
    g += 0.08f * (fractal(u, v, 16, 42) - 0.5f);
    if (lx < 2 || ly < 2)
      g = 0.62f;
    else if (lx < 4 || ly < 4)
      g *= 0.93f;
    return grey(g);
  });
}

RgbaImage grass() {
  return make([](int x, int y, float u, float v) {
    const float n = fractal(u, v, 8, 51);
    const float blade = lattice(x, y, kSize, 52);
    glm::vec3 c = glm::mix(glm::vec3(0.78f, 0.86f, 0.7f), glm::vec3(1.0f, 1.04f, 0.92f), n);
    c *= 0.9f + 0.2f * blade;
    if (fractal(u, v, 4, 53, 2) > 0.7f) c *= glm::vec3(1.08f, 1.02f, 0.85f);  // dry patches
    return glm::vec4(c, 1.0f);
  });
}

RgbaImage concrete() {
  return make([](int x, int y, float u, float v) {
    return grey(0.9f + 0.12f * (fractal(u, v, 8, 61) - 0.5f) +
                0.04f * (lattice(x, y, kSize, 62) - 0.5f));
  });
}

RgbaImage roof() {
  // Rows of tiles, staggered, with shadowed lower edges.
  return make([](int x, int y, float u, float v) {
    const int row = y / 16;
    const int col = (x + (row % 2) * 16) / 32;
    float g = 0.88f + 0.16f * (lattice(col, row, 16, 71) - 0.5f);
    g += 0.06f * (fractal(u, v, 16, 72) - 0.5f);
    const int ly = y % 16;
    if (ly > 12) g *= 0.72f;
    if ((x + (row % 2) * 16) % 32 < 2) g *= 0.8f;
    return grey(g);
  });
}

// A window pane: a white frame, then glass darker at the top (it shows the sky's reflection
// lighter low down, as seen from the street).
glm::vec4 window(float wx, float wy, float w, float h) {
  const float frame = 0.07f;
  if (wx < frame * h || wx > w - frame * h || wy < frame * h || wy > h - frame * h)
    return {0.93f, 0.93f, 0.9f, 0.0f};
  if (std::abs(wx - w * 0.5f) < frame * h * 0.4f) return {0.9f, 0.9f, 0.88f, 0.0f};
  const float t = wy / h;
  return glm::vec4(glm::mix(glm::vec3(0.42f, 0.58f, 0.72f), glm::vec3(0.16f, 0.24f, 0.34f), t),
                   0.0f);
}

RgbaImage facade() {
  // 6 m wide. Lower half: the ground floor, a shop front with an awning and a door. Upper
  // half: one upper floor of two windows. Image rows run top down: the upper floor first.
  return make([](int x, int y, float u, float v) -> glm::vec4 {
    const float px = u * 6.0f;  // metres across
    float wall = 0.9f + 0.08f * (fractal(u, v, 12, 81) - 0.5f);
    // Courses of brick, faint.
    if ((y % 8) == 0) wall *= 0.94f;
    const glm::vec4 plain(wall, wall, wall, 1.0f);
    if (y < kSize / 2) {
      const float py = 3.0f * (1.0f - (static_cast<float>(y) + 0.5f) / (kSize / 2));  // metres up
      if (py < 0.12f) return glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);                       // floor band
      for (float left : {0.8f, 3.8f}) {
        if (px > left && px < left + 1.4f && py > 0.8f && py < 2.5f)
          return window(px - left, py - 0.8f, 1.4f, 1.7f);
        if (px > left - 0.08f && px < left + 1.48f && py > 0.68f && py < 0.8f)
          return {0.86f, 0.86f, 0.84f, 0.0f};  // sill
      }
      return plain;
    }
    const float py = 3.0f * (1.0f - (static_cast<float>(y - kSize / 2) + 0.5f) / (kSize / 2));
    (void)x;
    if (py > 2.35f && py < 2.75f) {  // awning, striped
      const bool stripe = static_cast<int>(px / 0.5f) % 2 == 0;
      return stripe ? glm::vec4(0.82f, 0.2f, 0.18f, 0.0f) : glm::vec4(0.95f, 0.93f, 0.88f, 0.0f);
    }
    if (px > 0.5f && px < 3.9f && py > 0.45f && py < 2.2f)
      return window(px - 0.5f, py - 0.45f, 3.4f, 1.75f);  // shop window
    if (px > 4.5f && px < 5.5f && py < 2.15f) {           // door
      if (px < 4.58f || px > 5.42f || py > 2.07f) return {0.9f, 0.9f, 0.88f, 0.0f};
      if (py > 1.2f && py < 1.9f && px > 4.7f && px < 5.3f) return {0.3f, 0.42f, 0.52f, 0.0f};
      if (std::abs(px - 5.3f) < 0.04f && std::abs(py - 1.0f) < 0.04f)
        return {0.85f, 0.75f, 0.3f, 0.0f};
      return {0.42f, 0.27f, 0.18f, 0.0f};
    }
    if (py < 0.45f) return glm::vec4(0.55f, 0.55f, 0.56f, 0.0f);  // plinth
    return plain;
  });
}

}  // namespace

namespace {
struct MaterialMaker {
  const char* name;
  RgbaImage (*make)();
};
constexpr MaterialMaker kMaterials[] = {
    {"asphalt", asphalt}, {"paint", paint},       {"kerb", kerb}, {"paving", paving},
    {"grass", grass},     {"concrete", concrete}, {"roof", roof}, {"facade", facade}};
}  // namespace

std::optional<RgbaImage> materialImage(const std::string& name) {
  for (const MaterialMaker& m : kMaterials)
    if (name == m.name) return m.make();
  return std::nullopt;
}

bool isMaterialImage(const std::string& name) {
  for (const MaterialMaker& m : kMaterials)
    if (name == m.name) return true;
  return false;
}

RgbaImage missingTextureImage() {
  return make([](int x, int y, float, float) -> glm::vec4 {
    return ((x / 32 + y / 32) % 2) ? glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)
                                   : glm::vec4(0.25f, 0.25f, 0.25f, 1.0f);
  });
}

}  // namespace kb
