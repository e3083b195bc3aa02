// Textures on meshes (orientation, scrolling), file loading, and PNG screenshots.
#include <cstdio>
#include <filesystem>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/render/procedural_images.h"
#include "platform/render/render_resources.h"
#include "platform/render/screenshot.h"
#include "render_fixture.h"

namespace kb::test {
namespace {

using TextureRender = RenderTest;

// A 2 x 2 image: red, green on the top row; blue, white below.
RgbaImage quadrants() {
  // Four bytes per pixel, RGBA, row by row from the top, so 2 x 2 pixels take 16 bytes.
  return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

// The texture offset to draw with and the colours then expected in three quarters of the picture.
// Three are enough to tell a mirrored, flipped or wrongly scrolled image from the right one.
struct ScrollCase {
  const char* name;
  glm::vec2 offset;
  glm::ivec4 topLeft, topRight, bottomLeft;
};
// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// struct's raw bytes.
void PrintTo(const ScrollCase& c, std::ostream* os) {
  *os << c.name;
}

class TexturedQuad : public RenderTest, public ::testing::WithParamInterface<ScrollCase> {};

// A quad facing the camera must show the image as drawn, not mirrored or upside down.
TEST_P(TexturedQuad, ShowsImageUprightAndScrolls) {
  const ScrollCase& c = GetParam();
  RgbaImage image = quadrants();
  // Repeat is needed because a half offset pushes part of the quad's UVs past the image's edge,
  // where they must wrap round. Without smoothing, each quarter stays one flat colour that can be
  // compared.
  TextureId texture = renderer().createTexture(image.width, image.height, image.rgba,
                                               {.repeat = true, .smooth = false, .mipmaps = false});
  MeshDraw quad;
  quad.mesh = renderer().primitive(Primitive::Quad);
  quad.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1)), glm::vec3(4.0f));
  quad.texture = texture;
  quad.textureOffset = c.offset;
  quad.unlit = true;
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  frame.draws.push_back(quad);
  RgbaImage shot = draw(frame);
  renderer().releaseTexture(texture);
  // The sample points lie 60 pixels either side of the centre (160, 90) and 40 above or below it,
  // so each falls well inside one quarter.
  EXPECT_TRUE(near(pixel(shot, 100, 50), c.topLeft));
  EXPECT_TRUE(near(pixel(shot, 220, 50), c.topRight));
  EXPECT_TRUE(near(pixel(shot, 100, 130), c.bottomLeft));
}

// With {0.5, 0} the left half of the quad reads the image's right column, so green is at the top
// left and white below it, and the right half wraps round to red. With {0, 0.5} the rows change
// places instead.
INSTANTIATE_TEST_SUITE_P(
    Offsets, TexturedQuad,
    ::testing::Values(ScrollCase{"Still", {0, 0}, kRed8, kGreen8, kBlue8},
                      ScrollCase{"HalfAcross", {0.5f, 0}, kGreen8, kRed8, {255, 255, 255, 255}},
                      ScrollCase{"HalfUp", {0, 0.5f}, kBlue8, {255, 255, 255, 255}, kRed8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureRender, ScreenshotPngReadsBackIdentical) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  frame.draws.push_back(unlitBox(renderer(), {0.5f, 0.2f, 4}, kRed));
  frame.overlay.push_back(rectItem({5, 5, 40, 10}, kYellow));
  RgbaImage shot = draw(frame);
  auto path = std::filesystem::temp_directory_path() / "kb_render_screenshot_test.png";
  writePng(path.string(), shot.width, shot.height, shot.rgba);
  RgbaImage back = loadImage(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(back.width, kFrameSize.x);
  EXPECT_EQ(back.height, kFrameSize.y);
  // PNG is lossless, so the bytes must match exactly, with no tolerance.
  EXPECT_EQ(back.rgba, shot.rgba);
  EXPECT_TRUE(near(pixel(back, 10, 8), kYellow8)) << "rows stored top first";
}

TEST_F(TextureRender, PngFileLoadsAsTexture) {
  RgbaImage checker = checkerImage(8, 8, 4, kRed, kGreen);
  auto path = std::filesystem::temp_directory_path() / "kb_render_checker_test.png";
  writePng(path.string(), checker.width, checker.height, checker.rgba);
  TextureId texture = renderer().loadTexture(path.string(), {.smooth = false, .mipmaps = false});
  // The file goes before anything is drawn, so the texture has to live on without it.
  std::filesystem::remove(path);
  EXPECT_EQ(renderer().textureSize(texture), glm::ivec2(8, 8));
  RenderFrame frame;
  frame.overlay.push_back(rectItem({0, 0, 80, 80}, glm::vec4(1.0f), texture));
  RgbaImage shot = draw(frame);
  renderer().releaseTexture(texture);
  // Eight texels across 80 pixels make 10 pixels each: (10, 10) reads texel (1, 1) and (60, 10)
  // reads texel (6, 1), in the neighbouring square.
  EXPECT_TRUE(near(pixel(shot, 10, 10), kRed8));
  EXPECT_TRUE(near(pixel(shot, 60, 10), kGreen8));
}

TEST_F(TextureRender, MissingFilesAndBadBuffersAreRefused) {
  EXPECT_THROW(renderer().loadTexture("/nonexistent/road.png"), std::runtime_error);
  // A 4 x 4 RGBA image needs 64 bytes and gets 10.
  EXPECT_THROW(renderer().createTexture(4, 4, std::vector<std::uint8_t>(10)),
               std::invalid_argument);
  EXPECT_THROW(writePng("/nonexistent/dir/x.png", 2, 2, quadrants().rgba), std::runtime_error);
  // Here the size is wrong, not the path: 16 bytes are passed for an image that needs 64.
  EXPECT_THROW(writePng("/tmp/x.png", 4, 4, quadrants().rgba), std::runtime_error);
  // The mesh has a single vertex, so index 1 is out of range.
  EXPECT_THROW(renderer().uploadMesh(MeshData{{{0, 0, 0}}, {{0, 1, 0}}, {}, {0, 0, 1}}),
               std::invalid_argument);
}

TEST_F(TextureRender, CustomMeshWithoutNormalsDrawsFlat) {
  // One triangle, clockwise as seen from the camera at the origin.
  MeshData triangle{{{-1, -1, 3}, {0, 1, 3}, {1, -1, 3}}, {}, {}, {0, 1, 2}};
  MeshId id = renderer().uploadMesh(triangle);
  // The trailing underscore keeps this variable from hiding the fixture's draw(), which is called
  // below.
  MeshDraw draw_;
  draw_.mesh = id;
  draw_.colour = kRed;
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  // The draw is lit, not unlit, so full white ambient is what lets the red through undimmed.
  frame.lighting.ambient = glm::vec3(1.0f);
  frame.draws.push_back(draw_);
  RgbaImage shot = draw(frame);
  renderer().releaseMesh(id);
  EXPECT_TRUE(near(pixel(shot, 160, 100), kRed8));
}

// A palette's names: its swatches in order; anything else is not a palette (drawn as a
// missing texture, not guessed at).
TEST(Palette, NamesItsSwatchesAndRefusesMalformedNames) {
  // Each swatch packs its bytes as RRGGBBAA: 0x12AB3400 becomes 0x12, 0xAB, 0x34 with alpha 0.
  const std::string name = paletteName({0xFFFFFFFFu, 0x12AB3400u, 0x80808000u});
  EXPECT_EQ(name, "palette:FFFFFFFF,12AB3400,80808000");
  std::optional<RgbaImage> image = paletteImage(name);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 4);  // up to a power of two, the last swatch repeated
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255, 0x12, 0xAB, 0x34, 0, 128,
                                                    128, 128, 0, 128, 128, 128, 0}));
  EXPECT_EQ(paletteImage("palette:0000ff80")->rgba, (std::vector<std::uint8_t>{0, 0, 255, 128}));
  // Three swatches are widened to four texels, so the middle of swatch 1 is (1 + 0.5) / 4 = 0.375,
  // halfway up the single row.
  EXPECT_EQ(paletteUv(1, 3), glm::vec2(0.375f, 0.5f));
  // In turn: no swatch, seven digits, nine digits, a trailing comma, a wrong separator, digits
  // that are not hex, and two names without the prefix.
  for (const char* bad : {"palette:", "palette:FFFFFFF", "palette:FFFFFFFFF", "palette:FFFFFFFF,",
                          "palette:FFFFFFFF;00000000", "palette:GGGGGGGG", "checker", "palettes"})
    EXPECT_FALSE(paletteImage(bad)) << bad;
}

// One mesh in several colours: each quad samples its own swatch, the tinted one takes the
// draw's colour (so two draws of the mesh in two paints are two instances of one batch), the
// others keep theirs exactly, as the scene's textures by name make palettes.
TEST_F(TextureRender, APaletteMeshTakesTheDrawsColourOnlyWhereItsSwatchIsTinted) {
  Log log;
  kb::RenderResources resources(renderer(), std::filesystem::temp_directory_path(), log);
  // A swatch's alpha marks the tint: FF on the white one takes the draw's colour, while 00 on
  // green and grey keeps their own.
  const TextureId texture = resources.texture(paletteName({0xFFFFFFFFu, 0x00FF0000u, 0x80808000u}));
  EXPECT_EQ(log.errorCount(), 0);
  MeshData mesh;
  for (int i = 0; i < 3; ++i) {
    const float x0 = -1.5f + static_cast<float>(i), x1 = x0 + 1.0f;
    // Read before the insert, so it is the index of this quad's first corner. For i = 1 it is 4,
    // giving triangles 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(),
                          {{x0, -0.5f, 3}, {x0, 0.5f, 3}, {x1, 0.5f, 3}, {x1, -0.5f, 3}});
    mesh.normals.insert(mesh.normals.end(), 4, {0, 0, -1});
    // All four corners share one UV, the middle of the swatch, so no neighbouring swatch can bleed
    // in.
    mesh.uvs.insert(mesh.uvs.end(), 4, paletteUv(i, 3));
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  MeshId id = renderer().uploadMesh(mesh);
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  for (const auto& [y, colour] : {std::pair{0.0f, kRed}, std::pair{-1.0f, kYellow}}) {
    MeshDraw d;
    d.mesh = id;
    d.texture = texture;
    d.colour = colour;
    d.unlit = true;
    d.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, y, 0));
    frame.draws.push_back(d);
  }
  RgbaImage shot = draw(frame);
  renderer().releaseMesh(id);
  // One unit at depth 3 is about 52 pixels here, so the quads' centres fall at x = 108, 160 and
  // 212, and the second draw, one unit lower, at y = 142.
  EXPECT_TRUE(near(pixel(shot, 108, 90), kRed8, 2));
  EXPECT_TRUE(near(pixel(shot, 160, 90), kGreen8, 2));
  EXPECT_TRUE(near(pixel(shot, 212, 90), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(near(pixel(shot, 108, 142), kYellow8, 2));
  EXPECT_TRUE(near(pixel(shot, 160, 142), kGreen8, 2));
}

}  // namespace
}  // namespace kb::test
