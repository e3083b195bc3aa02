// Small images made in code (checkers, stripes for road markings, solid swatches, palettes),
// ready for Renderer::createTexture.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image_io.h"

namespace kb {

// Colours are 0..1 RGBA.
RgbaImage solidImage(int width, int height, const glm::vec4& colour);
// Squares of `cell` pixels, `a` at the top-left.
RgbaImage checkerImage(int width, int height, int cell, const glm::vec4& a, const glm::vec4& b);
// Bands across the image (along X): `on` for the first onPixels rows of every period.
RgbaImage stripeImage(int width, int height, int period, int onPixels, const glm::vec4& on,
                      const glm::vec4& off);

// A row of swatches, named by its colours: "palette:RRGGBBAA,RRGGBBAA,...". A mesh whose
// parts take their colours from it by UV is drawn as one mesh, and meshes naming the same
// colours share the texture, so they batch together. An opaque draw tints a swatch by its
// alpha: alpha 255 takes the draw's colour (a car's paint), alpha 0 keeps the swatch's own.
std::string paletteName(const std::vector<std::uint32_t>& rgba);
// The image of a palette name (width: the swatch count up to a power of two, the last swatch
// repeated); none for another name or a malformed one.
std::optional<RgbaImage> paletteImage(const std::string& name);
// Where swatch `index` of a palette of `count` swatches is sampled.
glm::vec2 paletteUv(int index, int count);

}  // namespace kb
