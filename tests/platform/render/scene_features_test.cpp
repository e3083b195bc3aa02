// What the scene pass adds over plain drawing: instanced batches and culling, the sun's
// shadow, haze, the low-resolution 3D view, and its fallbacks for shaders and meshes a driver
// or a caller gets wrong.
#include <glm/ext/matrix_transform.hpp>

#include "platform/anim/humanoid.h"
#include "platform/render/camera_math.h"
#include "platform/render/screenshot.h"
#include "render_fixture.h"

namespace kb::test {
namespace {

using SceneFeatures = RenderTest;

// A camera above a floor, looking down at it at a slant.
RenderCamera overFloor() {
  RenderCamera c = blueCamera();
  c.position = {0, 6, -6};
  c.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
  return c;
}

MeshDraw litBox(Renderer& r, glm::vec3 at, glm::vec3 scale, glm::vec4 colour = glm::vec4(1)) {
  MeshDraw d = unlitBox(r, at, colour, scale);
  d.unlit = false;
  return d;
}

TEST_F(SceneFeatures, RepeatedMeshesShareOneDrawAndUnseenOnesAreCulled) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  for (int i = 0; i < 40; ++i)
    frame.draws.push_back(
        unlitBox(renderer(), {(i % 8) - 3.5f, (i / 8) - 2.0f, 12}, kRed, glm::vec3(0.4f)));
  frame.draws.push_back(unlitBox(renderer(), {0, 0, -5}, kGreen));  // behind the camera
  frame.draws.push_back(unlitBox(renderer(), {60, 0, 5}, kGreen));  // far off to the side
  RgbaImage image = draw(frame);
  EXPECT_EQ(renderer().lastStats().meshesDrawn, 40);
  EXPECT_EQ(renderer().lastStats().culled, 2);
  EXPECT_EQ(renderer().lastStats().sceneDrawCalls, 1);
  EXPECT_GT(countNear(image, kRed8), 1000);
}

TEST_F(SceneFeatures, SunCastsAShadowOfABoxOnTheFloor) {
  RenderFrame frame;
  frame.cameras.push_back(overFloor());
  frame.lighting.ambient = glm::vec3(0.3f);
  frame.lighting.directional.push_back({{0, -1, 0}, glm::vec3(1), 0.7f});
  frame.draws.push_back(litBox(renderer(), {0, -0.5f, 0}, {20, 1, 20}));        // floor, top at 0
  frame.draws.push_back(litBox(renderer(), {0, 2.0f, 0}, {1.5f, 0.2f, 1.5f}));  // floating slab
  // The floor at the slab's foot (under it, straight down) and beside it, seen past the slab.
  const RenderCamera& c = frame.cameras[0];
  RgbaImage lit = draw(frame);
  auto sample = [&](glm::vec3 world) {
    auto p = worldToScreen(c, kFrameSize, world);
    return pixel(lit, static_cast<int>(p->x), static_cast<int>(p->y)).r;
  };
  // Just in front of the slab's shadow (nearer the camera) the floor is in the sun; a point
  // under the slab's near half is in its shadow and seen below the slab from this angle.
  const int sunny = sample({3.0f, 0, -0.4f});
  const int shaded = sample({0.0f, 0, -0.6f});
  EXPECT_NEAR(sunny, 255, 8);
  EXPECT_NEAR(shaded, static_cast<int>(0.3f * 255), 12);

  // Shed (a machine that cannot hold its frame rate at the lowest scale), the floor under the
  // slab is sunlit too, with no shadow pass; back on, the shadow is drawn again at once.
  renderer().setShadowsShed(true);
  lit = draw(frame);
  EXPECT_NEAR(sample({0.0f, 0, -0.6f}), 255, 8);
  EXPECT_EQ(renderer().lastStats().shadowCasters, 0);
  renderer().setShadowsShed(false);
  lit = draw(frame);
  EXPECT_NEAR(sample({0.0f, 0, -0.6f}), static_cast<int>(0.3f * 255), 12);
}

// Characters are lit as meshes are: the sun falls on them, and they cast into the shadow map.
TEST_F(SceneFeatures, ACharacterIsSunlitAndCastsItsShadowOnTheFloor) {
  static const Avatar humanoid = makeHumanoid();
  auto frameWith = [&](bool character, glm::vec3 sun) {
    RenderFrame frame;
    frame.cameras.push_back(overFloor());
    frame.lighting.ambient = glm::vec3(0.3f);
    frame.lighting.directional.push_back({sun, glm::vec3(1), 1.0f});
    frame.draws.push_back(litBox(renderer(), {0, -0.5f, 0}, {20, 1, 20}));
    if (character) {
      SkinnedDraw d;
      d.mesh = &humanoid.mesh;
      for (glm::vec4& c : d.partColours) c = glm::vec4(1);
      d.boneCount = static_cast<std::uint32_t>(humanoid.skeleton.size());
      frame.boneMatrices.assign(d.boneCount, glm::mat4(1.0f));  // the rest pose
      frame.skinned.push_back(d);
    }
    return frame;
  };
  // Sun from the left and above: the shadow falls to the right of the figure's feet.
  const RenderFrame empty = frameWith(false, {1, -1, 0});
  const RgbaImage before = draw(empty), after = draw(frameWith(true, {1, -1, 0}));
  const RenderCamera& c = empty.cameras[0];
  auto red = [&](const RgbaImage& image, glm::vec3 world) {
    auto p = worldToScreen(c, kFrameSize, world);
    return pixel(image, static_cast<int>(p->x), static_cast<int>(p->y)).r;
  };
  const glm::vec3 shadowed{1.0f, 0, 0};  // where the chest's shadow falls
  EXPECT_GT(red(before, shadowed), 200);
  EXPECT_LT(red(after, shadowed), red(before, shadowed) - 60) << "no shadow on the floor";
  // The chest faces the camera: ambient alone with the sun from the side, brighter with the sun
  // from the camera's side.
  const glm::vec3 chest{0, 1.3f, 0};
  const int sideLit = red(after, chest);
  const int frontLit = red(draw(frameWith(true, {0, -1, 1})), chest);
  EXPECT_NEAR(sideLit, static_cast<int>(0.3f * 255), 16);
  EXPECT_GT(frontLit, sideLit + 60);
}

// A character outside a view (behind the camera, off to the side, past the draw distance) is
// left out of it, and out of the shadow map when it is outside the sun's box too.
TEST_F(SceneFeatures, CharactersOutsideAViewAreNotDrawnInIt) {
  static const Avatar humanoid = makeHumanoid();
  auto frameWith = [&](const std::vector<glm::vec3>& at) {
    RenderFrame frame;
    frame.cameras.push_back(overFloor());
    frame.lighting.directional.push_back({{0, -1, 0}, glm::vec3(1), 1.0f});
    frame.draws.push_back(litBox(renderer(), {0, -0.5f, 0}, {20, 1, 20}));
    const auto bones = static_cast<std::uint32_t>(humanoid.skeleton.size());
    for (glm::vec3 p : at) {
      SkinnedDraw d;
      d.mesh = &humanoid.mesh;
      d.model = glm::translate(glm::mat4(1.0f), p);
      for (glm::vec4& c : d.partColours) c = glm::vec4(1);
      d.firstBone = static_cast<std::uint32_t>(frame.boneMatrices.size());
      d.boneCount = bones;
      frame.boneMatrices.insert(frame.boneMatrices.end(), bones, glm::mat4(1.0f));
      frame.skinned.push_back(d);
    }
    return frame;
  };
  const RgbaImage one = draw(frameWith({{0, 0, 0}}));
  const RenderStats seen = renderer().lastStats();
  const RgbaImage more = draw(frameWith({{0, 0, 0}, {0, 0, -40}, {80, 0, 10}, {0, 0, 400}}));
  EXPECT_EQ(renderer().lastStats().meshesDrawn, seen.meshesDrawn);
  EXPECT_EQ(renderer().lastStats().shadowCasters, seen.shadowCasters);
  EXPECT_EQ(more.rgba, one.rgba) << "the picture is the same without them";
  EXPECT_EQ(seen.meshesDrawn, 2) << "the floor and the character in view";
}

// A minimap beside a shadowed view draws with the view's shader (one program fewer for the
// driver to build and hold) and still looks exactly as it does alone, without shadows.
TEST_F(SceneFeatures, MinimapBesideAShadowedViewSharesItsShaderAndStaysUnshadowed) {
  RenderCamera map = blueCamera();
  map.projection = Projection::Orthographic;
  map.orthographicSize = 4.0f;
  map.position = {0, 10, 0};
  map.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // straight down
  map.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  map.depth = 1;
  auto frameWith = [&](Renderer& r, bool view) {
    RenderFrame frame;
    if (view) frame.cameras.push_back(overFloor());
    frame.cameras.push_back(map);
    frame.lighting.ambient = glm::vec3(0.3f);
    // From the left: seen from above, the slab's shadow lies on the floor beside it.
    frame.lighting.directional.push_back({{1, -1, 0}, glm::vec3(1), 0.7f});
    frame.draws.push_back(litBox(r, {0, -0.5f, 0}, {20, 1, 20}));
    frame.draws.push_back(litBox(r, {0, 2.0f, 0}, {1.5f, 0.2f, 1.5f}));
    return frame;
  };
  const RgbaImage alone = draw(frameWith(renderer(), false));
  const RgbaImage beside = draw(frameWith(renderer(), true));
  ASSERT_GT(renderer().lastStats().shadowCasters, 0) << "the view beside it is shadowed";
  int differing = 0;
  for (int y = 0; y < kFrameSize.y / 4; ++y)
    for (int x = kFrameSize.x * 3 / 4; x < kFrameSize.x; ++x)
      if (!near(pixel(alone, x, y), pixel(beside, x, y), 2)) ++differing;
  EXPECT_EQ(differing, 0) << "the minimap's pixels change beside a shadowed view";

  // Nor does it cost a program of its own when it is redrawn less often, into a target that
  // is copied in, beside a 3D view drawn at half size and copied up too: one copy program.
  RenderQuality scaled;
  scaled.renderScale = 0.5f;
  scaled.minimapInterval = 3;
  for (const RenderQuality& q : {RenderQuality{}, scaled}) {
    auto programsFor = [&](bool withMap) {
      Renderer fresh(FontPaths::inAssets(KERBSIDE_ASSET_DIR));
      fresh.setQuality(q);
      RenderFrame frame = frameWith(fresh, true);
      if (!withMap) frame.cameras.pop_back();
      fresh.render(frame, kFrameSize);
      return fresh.programCount();
    };
    EXPECT_EQ(programsFor(true), programsFor(false)) << "render scale " << q.renderScale;
  }
}

// A lamp with a glow is drawn with it; the glow's shader is built the first time a lamp has
// one, so a level without such lamps never holds it.
TEST_F(SceneFeatures, ALampsGlowIsDrawnAndItsShaderBuiltOnlyOnceALampHasOne) {
  Renderer fresh(FontPaths::inAssets(KERBSIDE_ASSET_DIR));
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  PointLight lamp;
  lamp.position = {0, 0, 5};
  lamp.intensity = 2.0f;
  frame.lighting.points.push_back(lamp);
  fresh.render(frame, kFrameSize);
  const RgbaImage plain = captureFramebuffer(kFrameSize);
  const int built = fresh.programCount();
  frame.lighting.points[0].halo = 1.0f;
  fresh.render(frame, kFrameSize);
  const RgbaImage glowing = captureFramebuffer(kFrameSize);
  EXPECT_TRUE(near(pixel(plain, 160, 90), kBlue8)) << "no glow without a halo";
  EXPECT_GT(pixel(glowing, 160, 90).r, 60) << "the glow adds the lamp's white";
  EXPECT_EQ(fresh.programCount(), built + 1);
}

TEST_F(SceneFeatures, HazeTurnsFarSurfacesTowardsTheSky) {
  auto centre = [&](float fog) {
    RenderFrame frame;
    frame.cameras.push_back(blueCamera());
    frame.lighting.fogDensity = fog;
    frame.draws.push_back(unlitBox(renderer(), {0, 0, 80}, kRed, glm::vec3(30)));
    return pixel(draw(frame), 160, 90);
  };
  EXPECT_TRUE(near(centre(0.0f), kRed8));
  const glm::ivec4 hazy = centre(0.02f);
  EXPECT_LT(hazy.r, 128);
  EXPECT_GT(hazy.b, 128);  // the camera's sky is blue
}

TEST_F(SceneFeatures, LowResolutionViewKeepsTheSamePicture) {
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  frame.draws.push_back(unlitBox(renderer(), {0, 0, 5}, kRed));
  RenderQuality q;
  q.renderScale = 0.5f;
  renderer().setQuality(q);
  RgbaImage half = draw(frame);
  renderer().setQuality(RenderQuality{});
  RgbaImage full = draw(frame);
  EXPECT_TRUE(near(pixel(half, 160, 90), kRed8));
  EXPECT_TRUE(near(pixel(half, 5, 5), kBlue8));
  const glm::ivec4 a = boundsOfNot(half, kBlue8), b = boundsOfNot(full, kBlue8);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 3) << "edge " << i;
}

// A view at exactly half the window's size is copied up in whole 2x2 blocks (nothing blended
// between neighbours); any other fraction is copied up smoothly.
TEST_F(SceneFeatures, HalfSizeViewIsCopiedUpInWholeBlocks) {
  const RenderFrame frame = slantedRedBoxFrame(renderer());
  struct Case {
    float scale;
    bool blocks;
  };
  for (const Case& c : {Case{0.5f, true}, Case{0.75f, false}}) {
    RenderQuality q;
    q.renderScale = c.scale;
    renderer().setQuality(q);
    const RgbaImage image = draw(frame);
    const int all = image.width * image.height;
    const int mixed = all - countNear(image, kRed8, 24) - countNear(image, kBlue8, 24);
    int unevenBlocks = 0;
    for (int y = 0; y + 1 < image.height; y += 2)
      for (int x = 0; x + 1 < image.width; x += 2) {
        const glm::ivec4 p = pixel(image, x, y);
        if (pixel(image, x + 1, y) != p || pixel(image, x, y + 1) != p ||
            pixel(image, x + 1, y + 1) != p)
          ++unevenBlocks;
      }
    if (c.blocks) {
      EXPECT_EQ(mixed, 0) << "scale " << c.scale;
      EXPECT_EQ(unevenBlocks, 0) << "scale " << c.scale;
    } else {
      EXPECT_GT(mixed, 50) << "scale " << c.scale << ": the edge is blended";
    }
  }
  renderer().setQuality(RenderQuality{});
}

TEST_F(SceneFeatures, ShaderTheDriverRefusesIsNamedAndPlainColoursDrawInstead) {
  std::vector<std::string> errors;
  RendererOptions options;
  options.errors = [&](const std::string& e) { errors.push_back(e); };
  options.sceneFragmentOverride = "#version 330 core\nthis does not compile;\n";
  Renderer broken(FontPaths::inAssets(KERBSIDE_ASSET_DIR), options);
  RenderFrame frame;
  frame.cameras.push_back(blueCamera());
  MeshDraw box = litBox(broken, {0, 0, 5}, glm::vec3(1), kRed);
  frame.draws.push_back(box);
  const int built = broken.programCount();  // the plain shader is built only once needed
  for (int i = 0; i < 3; ++i) broken.render(frame, kFrameSize);
  EXPECT_EQ(broken.programCount(), built + 1);
  const RgbaImage image = captureFramebuffer(kFrameSize);
  ASSERT_EQ(errors.size(), 1u) << "reported once, not every frame";
  EXPECT_NE(errors[0].find("scene lit shader"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("does not compile"), std::string::npos) << errors[0];
  EXPECT_TRUE(broken.usingFallbackShader());
  const glm::ivec4 centre = pixel(image, 160, 90);
  EXPECT_GT(centre.r, 100);  // still a red box
  EXPECT_LT(centre.b, 60);
}

TEST_F(SceneFeatures, MeshWithIndicesOutOfRangeIsNamedAndDrawnAsABox) {
  std::vector<std::string> errors;
  RendererOptions options;
  options.errors = [&](const std::string& e) { errors.push_back(e); };
  Renderer r(FontPaths::inAssets(KERBSIDE_ASSET_DIR), options);
  MeshData bad;
  bad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bad.indices = {0, 1, 7};
  EXPECT_EQ(r.uploadMeshOrBox(bad, "broken wing"), r.primitive(Primitive::Box));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken wing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("out of range"), std::string::npos) << errors[0];
  MeshData good;
  good.positions = bad.positions;
  good.indices = {0, 1, 2};
  EXPECT_NE(r.uploadMeshOrBox(good, "fine"), r.primitive(Primitive::Box));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace kb::test
