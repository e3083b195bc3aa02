// Reading back what the renderer drew, for screenshots and screenshot tests.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/image_io.h"

namespace kb {

// The current context's default framebuffer (back buffer, before swap), rows top to bottom.
std::vector<std::uint8_t> readPixelsRGBA(glm::ivec2 framebufferSize);
RgbaImage captureFramebuffer(glm::ivec2 framebufferSize);

}  // namespace kb
