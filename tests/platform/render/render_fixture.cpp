/*
 * Keeps one offscreen window and renderer for a whole test suite, draws frames into it and reads
 * the pixels back for the helpers to measure. Suite set-up either creates both or records why the
 * window failed, and each test then checks for the renderer before its body runs. The free
 * functions build simple scenes and compare pixels as 0..255 RGBA values.
 */
#include "render_fixture.h"

#include <cstdlib>
#include <glm/ext/matrix_transform.hpp>

#include "platform/render/screenshot.h"

namespace kb::test {

std::unique_ptr<Window> RenderTest::window_;
std::unique_ptr<Renderer> RenderTest::renderer_;
std::string RenderTest::skipReason_;

void RenderTest::SetUpTestSuite() {
  // Must come before the window is created, since SDL picks its video driver when video starts;
  // the 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  try {
    window_ = std::make_unique<Window>(WindowOptions{.title = "render test",
                                                     .width = kFrameSize.x,
                                                     .height = kFrameSize.y,
                                                     .resizable = false,
                                                     .vsync = false});
    renderer_ = std::make_unique<Renderer>(FontPaths::inAssets(KERBSIDE_ASSET_DIR));
  } catch (const WindowError& e) {
    skipReason_ = e.what();
  }
}

void RenderTest::TearDownTestSuite() {
  // The renderer goes first, while the window whose GL context it draws with still exists.
  renderer_.reset();
  window_.reset();
}

void RenderTest::SetUp() {
  // Skipping here keeps the test body from running, so draw() and renderer() never dereference a
  // null renderer.
  if (!renderer_) GTEST_SKIP() << "no OpenGL context: " << skipReason_;
}

RgbaImage RenderTest::draw(const RenderFrame& frame) {
  renderer_->render(frame, kFrameSize);
  return captureFramebuffer(kFrameSize);
}

RenderCamera blueCamera() {
  RenderCamera camera;
  camera.clearColour = kBlue;
  return camera;
}

MeshDraw unlitBox(Renderer& renderer, glm::vec3 position, glm::vec4 colour, glm::vec3 scale) {
  MeshDraw draw;
  draw.mesh = renderer.primitive(Primitive::Box);
  draw.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
  draw.colour = colour;
  draw.unlit = true;
  return draw;
}

RenderFrame slantedRedBoxFrame(Renderer& renderer) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  MeshDraw box = unlitBox(renderer, {0, 0, 5}, kRed, glm::vec3(2.0f));
  // Multiplied on the right, the turn applies before the scale and the move, so the box tilts in
  // place at z = 5 instead of swinging round the camera.
  box.model = box.model * glm::rotate(glm::mat4(1.0f), 0.35f, glm::vec3(0, 0, 1));
  frame.draws.push_back(box);
  return frame;
}

glm::ivec4 pixel(const RgbaImage& image, int x, int y) {
  // Rows are tightly packed, 4 bytes a pixel: in a 320-wide image (160, 90) starts at byte (90 *
  // 320 + 160) * 4 = 115840. x and y must lie inside the image.
  const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool near(const glm::ivec4& a, const glm::ivec4& b, int tolerance) {
  glm::ivec4 d = glm::abs(a - b);
  return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance && d.a <= tolerance;
}

glm::ivec4 boundsOfNot(const RgbaImage& image, const glm::ivec4& background) {
  glm::ivec4 box(-1, -1, -1, -1);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (near(pixel(image, x, y), background, 2)) continue;
      // The first differing pixel seeds the box; otherwise the minimums below would stay at -1.
      if (box.x < 0) box = {x, y, x, y};
      box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
    }
  }
  return box;
}

int countNear(const RgbaImage& image, const glm::ivec4& colour, int tolerance) {
  int n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) n += near(pixel(image, x, y), colour, tolerance) ? 1 : 0;
  }
  return n;
}

OverlayRect rectItem(PixelRect rect, glm::vec4 colour, TextureId texture, OverlayFill fill,
                     std::optional<PixelRect> clip) {
  OverlayRect item;
  item.rect = rect;
  item.colour = colour;
  item.texture = texture;
  item.fill = fill;
  item.clip = clip;
  return item;
}

}  // namespace kb::test
