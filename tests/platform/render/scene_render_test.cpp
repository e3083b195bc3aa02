// Cameras, handedness, culling, layers and lighting, checked on rendered pixels.
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include "render_fixture.h"

namespace kb::test {
namespace {

using SceneRender = RenderTest;

// The centre must show the box while two opposite corners keep the clear colour, so the box is
// neither missing nor filling the view.
TEST_F(SceneRender, RedBoxInFrontOfCameraCoversCentreOnBlueClear) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  frame.draws.push_back(unlitBox(renderer(), {0, 0, 5}, kRed));
  RgbaImage image = draw(frame);
  EXPECT_TRUE(near(pixel(image, 160, 90), kRed8));
  EXPECT_TRUE(near(pixel(image, 0, 0), kBlue8));
  EXPECT_TRUE(near(pixel(image, 319, 179), kBlue8));
  EXPECT_EQ(renderer().lastStats().meshesDrawn, 1);
}

// World +X must show on the right and +Y at the top, whatever the camera's turn.
struct PlacementCase {
  const char* name;
  glm::quat cameraRotation;
  glm::vec3 boxPosition;
  glm::vec2 expectedCentre;  // rough pixel centre of the box's image
};
// Lets googletest print the case's name in failures.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

// The parameter interface is added to RenderTest, which already brings the testing::Test base.
class BoxPlacement : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BoxPlacement, LandsWhereLeftHandedConventionSays) {
  const PlacementCase& c = GetParam();
  RenderFrame frame;
  RenderCamera camera = blueCamera();
  camera.rotation = c.cameraRotation;
  frame.cameras.push_back(camera);
  frame.draws.push_back(unlitBox(renderer(), c.boxPosition, kRed, glm::vec3(0.5f)));
  RgbaImage image = draw(frame);
  glm::ivec4 box = boundsOfNot(image, kBlue8);
  // An undrawn box has bounds of -1, whose centre would otherwise be reported as a misplaced box.
  ASSERT_GE(box.x, 0) << "box not drawn";
  glm::vec2 centre((box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f);
  // The tolerance is well below the offsets in use. A box mirrored from 223 to 97 would be 126
  // pixels off, and one flipped from row 43 to 137 would be 94 off.
  EXPECT_NEAR(centre.x, c.expectedCentre.x, 25.0f);
  EXPECT_NEAR(centre.y, c.expectedCentre.y, 25.0f);
}

// The constructor takes w first, so this is the rotation that changes nothing.
const glm::quat kIdentity(1, 0, 0, 0);
const glm::quat kYawRight = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
const glm::quat kPitchDown = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));

// The expected offsets follow from perspective: sideways distance divided by depth, times about
// 157 pixels. So 2 / 5 gives 63 and 1.5 / 5 gives 47. Rows count downwards, so a box higher in the
// world has the smaller row, 90 - 47. The turned cameras reuse these offsets on other world axes.
INSTANTIATE_TEST_SUITE_P(
    Handedness, BoxPlacement,
    ::testing::Values(
        PlacementCase{"PlusXOnRight", kIdentity, {2, 0, 5}, {160 + 63, 90}},
        PlacementCase{"MinusXOnLeft", kIdentity, {-2, 0, 5}, {160 - 63, 90}},
        PlacementCase{"PlusYAtTop", kIdentity, {0, 1.5f, 5}, {160, 90 - 47}},
        // Turned right (+90 degrees about +Y) the camera looks along +X; +Z is on its left.
        PlacementCase{"YawedCameraSeesPlusX", kYawRight, {5, 0, 0}, {160, 90}},
        PlacementCase{"YawedCameraHasPlusZOnLeft", kYawRight, {5, 0, 2}, {160 - 63, 90}},
        // Pitched down (+90 degrees about +X) it looks along -Y, with +Z at the top.
        PlacementCase{"PitchedCameraSeesBelow", kPitchDown, {0, -5, 0}, {160, 90}},
        PlacementCase{"PitchedCameraHasPlusZAtTop", kPitchDown, {0, -5, 1.5f}, {160, 90 - 47}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRender, QuadShowsItsFrontAndCullsItsBack) {
  for (bool turned : {false, true}) {
    MeshDraw quad;
    quad.mesh = renderer().primitive(Primitive::Quad);
    quad.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 3));
    // The rotation applies before the translation, so the quad turns on the spot at depth 3 and
    // its -Z front then looks away from the camera.
    if (turned) quad.model = glm::rotate(quad.model, glm::pi<float>(), glm::vec3(0, 1, 0));
    quad.colour = kRed;
    quad.unlit = true;
    RenderFrame frame;
    frame.cameras.push_back(blueCamera());
    frame.draws.push_back(quad);
    RgbaImage image = draw(frame);
    // A turned quad must leave the clear colour: its back is not drawn at all, rather than drawn
    // in another shade.
    EXPECT_TRUE(near(pixel(image, 160, 90), turned ? kBlue8 : kRed8)) << "turned=" << turned;
  }
}

TEST_F(SceneRender, MirroredModelStillShowsFrontFaces) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  frame.draws.push_back(unlitBox(renderer(), {0, 0, 5}, kRed, {-1, 1, 1}));
  EXPECT_TRUE(near(pixel(draw(frame), 160, 90), kRed8));
}

TEST_F(SceneRender, CornerCameraClearsOnlyItsViewportAndSeesItsLayers) {
  RenderFrame frame;
  RenderCamera main = blueCamera();
  // A camera draws a mesh when its mask and the mesh's layers share a bit. Mask 1 leaves out the
  // marker on layer 2, and mask 2 leaves out the red box.
  main.cullingMask = 1;
  RenderCamera minimap = blueCamera();
  // The viewport is given in shares of the frame with Y from the bottom: columns 240 to 319 and,
  // counted from the top, rows 0 to 44.
  minimap.viewport = {0.75f, 0.75f, 0.25f, 0.25f};  // top-right corner
  minimap.clearColour = kGreen;
  // Depth sets the drawing order, not the place in the list. The corner must come after the main
  // camera, whose clear covers the whole frame and would wipe it.
  minimap.depth = 1;
  minimap.cullingMask = 2;
  frame.cameras = {minimap, main};  // listed out of order on purpose
  frame.draws.push_back(unlitBox(renderer(), {0, 0, 5}, kRed));
  MeshDraw marker = unlitBox(renderer(), {0, 0, 5}, kYellow);
  marker.layers = 2;
  frame.draws.push_back(marker);
  RgbaImage image = draw(frame);

  EXPECT_TRUE(near(pixel(image, 160, 90), kRed8)) << "main camera sees only layer 1";
  EXPECT_TRUE(near(pixel(image, 5, 5), kBlue8));
  EXPECT_TRUE(near(pixel(image, 5, 175), kBlue8));
  EXPECT_TRUE(near(pixel(image, 314, 175), kBlue8));
  // The samples straddle the corner's edges: column 242 is inside and 238 outside, row 2 is inside
  // and 47 below it. The yellow sample at (280, 22) is the middle of the corner, where its camera
  // sees the marker straight ahead.
  EXPECT_TRUE(near(pixel(image, 242, 2), kGreen8)) << "corner camera clears its corner";
  EXPECT_TRUE(near(pixel(image, 280, 22), kYellow8)) << "corner camera sees only layer 2";
  EXPECT_TRUE(near(pixel(image, 238, 2), kBlue8)) << "nothing cleared left of the corner";
  EXPECT_TRUE(near(pixel(image, 242, 47), kBlue8)) << "nothing cleared below the corner";
}

TEST_F(SceneRender, LaterCameraWithoutClearDrawsOverEarlierOne) {
  RenderFrame frame;
  RenderCamera first = blueCamera();
  RenderCamera overlay = blueCamera();
  // Without a clear the first camera's picture stays, so the red box at the centre survives the
  // second pass.
  overlay.clear = ClearFlags::None;
  overlay.depth = 2;
  overlay.position = {3, 0, 0};  // sees the box on its left
  frame.cameras = {overlay, first};
  frame.draws.push_back(unlitBox(renderer(), {0, 0, 5}, kRed, glm::vec3(0.5f)));
  RgbaImage image = draw(frame);
  EXPECT_TRUE(near(pixel(image, 160, 90), kRed8));
  // From x = 3 the box's near left edge lies 3.25 to the left at depth 4.75, which lands near
  // column 53. The first camera's own box starts only around column 152, so a value under 60 needs
  // the second one.
  EXPECT_LT(boundsOfNot(image, kBlue8).x, 60) << "second camera's box missing on the left";
}

// The face towards the camera is -Z; light travelling along +Z hits it, along -Z does not.
struct LightCase {
  // The name becomes the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  Lighting lighting;
  bool lit;  // brighter than ambient alone
};
void PrintTo(const LightCase& c, std::ostream* os) {
  *os << c.name;
}

// The direction is the way the light travels, not the way to the sun: (0, 0, 1) shines from the
// camera's side onto the box.
Lighting sunLight(glm::vec3 direction) {
  Lighting l;
  l.directional.push_back({direction, glm::vec3(1), 0.8f});
  return l;
}
// A point light 2 in front of the camera, 2 short of the box's face.
Lighting pointLight(float range) {
  Lighting l;
  l.points.push_back({{0, 0, 2}, glm::vec3(1), 1.0f, range});
  return l;
}

class FrontFaceLighting : public RenderTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(FrontFaceLighting, FrontFaceBrightnessFollowsLights) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  MeshDraw box = unlitBox(renderer(), {0, 0, 4}, glm::vec4(1.0f));
  // unlitBox turns lighting off, and an unlit mesh would ignore the lights under test.
  box.unlit = false;
  frame.draws.push_back(box);
  frame.lighting = GetParam().lighting;
  // This must follow the line above, which replaces the whole lighting, ambient included.
  frame.lighting.ambient = glm::vec3(0.2f);
  int red = pixel(draw(frame), 160, 90).r;
  if (GetParam().lit) {
    // On a white box, ambient alone gives 0.2 * 255 = 51. A light that reaches the face must add
    // more than 60 to that; otherwise the value has to stay within 3 of 51.
    EXPECT_GT(red, 51 + 60);
  } else {
    EXPECT_NEAR(red, 51, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Lights, FrontFaceLighting,
                         ::testing::Values(LightCase{"AmbientOnly", {}, false},
                                           LightCase{"SunBehindCamera", sunLight({0, 0, 1}), true},
                                           LightCase{"SunBehindBox", sunLight({0, 0, -1}), false},
                                           LightCase{"PointLightInRange", pointLight(5.0f), true},
                                           LightCase{"PointLightOutOfRange", pointLight(1.0f),
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kb::test
