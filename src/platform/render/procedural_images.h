// Small images made in code (checkers, stripes for road markings, solid swatches), ready
// for Renderer::createTexture.
#pragma once

#include <glm/vec4.hpp>

#include "platform/render/image_io.h"

namespace kb {

// Colours are 0..1 RGBA.
RgbaImage solidImage(int width, int height, const glm::vec4& colour);
// Squares of `cell` pixels, `a` at the top-left.
RgbaImage checkerImage(int width, int height, int cell, const glm::vec4& a, const glm::vec4& b);
// Bands across the image (along X): `on` for the first onPixels rows of every period.
RgbaImage stripeImage(int width, int height, int period, int onPixels, const glm::vec4& on,
                  const glm::vec4& off);

}  // namespace kb
