// Shared offscreen window and renderer for the drawing tests, plus pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/image_io.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace kb::test {

constexpr glm::ivec2 kFrameSize{320, 180};

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Renders the frame at kFrameSize and reads it back.
  RgbaImage draw(const RenderFrame& frame);
  Renderer& renderer() { return *renderer_; }

  static std::unique_ptr<Window> window_;
  static std::unique_ptr<Renderer> renderer_;
  static std::string skipReason_;
};

// A camera at the origin looking along +Z with a blue clear colour.
RenderCamera blueCamera();
MeshDraw unlitBox(Renderer& renderer, glm::vec3 position, glm::vec4 colour,
                  glm::vec3 scale = glm::vec3(1.0f));
// blueCamera() looking at a 2 m red box turned 0.35 rad about the view axis: slanted edges
// between two flat colours, for the tests of how edges are filtered and scaled.
RenderFrame slantedRedBoxFrame(Renderer& renderer);

glm::ivec4 pixel(const RgbaImage& image, int x, int y);
// Every channel within `tolerance` of the 0..255 colour.
bool near(const glm::ivec4& a, const glm::ivec4& b, int tolerance = 8);

constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::ivec4 kBlue8{0, 0, 255, 255};
constexpr glm::ivec4 kRed8{255, 0, 0, 255};
constexpr glm::ivec4 kGreen8{0, 255, 0, 255};
constexpr glm::ivec4 kYellow8{255, 255, 0, 255};

// Bounding box (x0, y0, x1, y1 inclusive) of pixels unlike `background`; x0 = -1 if none.
glm::ivec4 boundsOfNot(const RgbaImage& image, const glm::ivec4& background);
int countNear(const RgbaImage& image, const glm::ivec4& colour, int tolerance = 8);

// Overlay rectangle with the usual defaults for the rest.
OverlayRect rectItem(PixelRect rect, glm::vec4 colour, TextureId texture = kNoTexture,
                     OverlayFill fill = {}, std::optional<PixelRect> clip = std::nullopt);

}  // namespace kb::test
