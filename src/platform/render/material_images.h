// Surface images made in code at start, tileable, for the low-poly town: asphalt, worn paint
// for road markings, kerb stones, paving slabs, grass, facades with windows, doors and shop
// fronts, roof tiles, plain concrete. Where an image's alpha is 1 the draw's colour tints it
// (a facade's walls take the building's colour), where it is 0 it keeps its own (windows).
#pragma once

#include <optional>
#include <string>

#include "platform/render/image_io.h"

namespace kb {

// The image of a material name, or empty when the name is not one of them.
std::optional<RgbaImage> materialImage(const std::string& name);
// Whether materialImage makes `name` (without making it).
bool isMaterialImage(const std::string& name);
// A loud magenta and grey checker: what a texture that could not be loaded shows.
RgbaImage missingTextureImage();

}  // namespace kb
