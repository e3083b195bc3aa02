// An RGBA colour with components from 0 to 1.
#pragma once
#include <glm/glm.hpp>

namespace kb {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  glm::vec4 vec() const { return {r, g, b, a}; }
  static Color rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
  // From 0xRRGGBB.
  static Color hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
  }
  bool operator==(const Color&) const = default;
};

}  // namespace kb
